/*
 * Turns the quads UiMesh builds from the world into one indexed draw call, using a shader that
 * picks sprite, glyph or solid colouring from a per-vertex mode. Prepare starts the shader and
 * creates the textures, vertex array and buffers once; Init runs it if needed, finishes the
 * program, sets the sampler units and stores the assets pointer. Until that pointer is set, Render
 * draws nothing. After that, each Render rebuilds the mesh, streams it into buffers that only
 * grow, and sets the GL state it draws with. The GL objects and the counters live in Impl.
 */
#include "engine/gl/ui/UiRenderer.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/ui/UiMesh.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiScreen.h"

namespace wg {
namespace {

// Maps screen pixels to clip space: with a uScreen width of 1080, x = 270 becomes 270 / 1080 * 2 -
// 1 = -0.5. The attribute locations must match the indices Prepare enables.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vOutline;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Everything leaves premultiplied. The mode is the same at every vertex of a primitive, so each
// branch runs for whole primitives and the derivative of the distance stays defined; solid
// rectangles (the dimming layers that cover the screen) read no texture at all.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSprites;
uniform sampler2D uFont;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vOutline;
flat in vec4 vParams;
out vec4 outColor;
void main() {
    float mode = vParams.x * 255.0;
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
    if (mode < 0.5) {
        outColor = texture(uSprites, vUv) * tint;
    } else if (mode < 1.5) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
        float edge = vParams.y;
        float ow = vParams.z * 0.5;
        float fill = smoothstep(edge - w, edge + w, d);
        float outer = smoothstep(edge - ow - w, edge - ow + w, d);
        vec4 body = tint * fill;
        vec4 rim = vec4(vOutline.rgb * vOutline.a, vOutline.a) * outer;
        outColor = body + rim * (1.0 - body.a);
    } else {
        outColor = tint;
    }
}
)";

// Leaves the new texture bound on the given unit and that unit active, so the caller has to select
// the unit it wants next.
GLuint MakeTexture(GLenum unit, GLint internalFormat, GLenum format, int w, int h, const void* pixels, bool mipmaps) {
    GLuint tex = 0;
    glActiveTexture(unit);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel image 510
    // wide would be read as 512 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minification filter expects mipmaps; without this line a texture that has
        // only level 0 would be incomplete and not sample its image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return tex;
}

} // namespace

struct UiRenderer::Impl {
    const ui::UiAssets* assets = nullptr; // once ready to draw
    bool started = false;                  // the shader and atlases were handed to the driver
    gl::GlProgram program;
    GLint screenUniform = -1;
    GLuint spriteTexture = 0;
    GLuint fontTexture = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    size_t vboCapacity = 0;
    size_t iboCapacity = 0;
    UiMesh mesh;
    RenderStats stats;
    int reportedMissing = 0;

    // Needs the GL context still current. The zero checks mean that an Impl whose Prepare never
    // got past its guard makes no GL call in this body.
    ~Impl() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (spriteTexture) glDeleteTextures(1, &spriteTexture);
        if (fontTexture) glDeleteTextures(1, &fontTexture);
    }
};

UiRenderer::UiRenderer() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
UiRenderer::~UiRenderer() = default;

void UiRenderer::Prepare(const ui::UiAssets& assets) {
    Impl& s = *_impl;
    // Empty atlases leave started false, so a later call can still do the work; once it is set,
    // further calls return here.
    if (s.started || assets.sprites.Width() == 0 || assets.font.Width() == 0) return;
    s.started = true;
    s.program.Start("ui", kVertex, kFragment);
    s.spriteTexture = MakeTexture(GL_TEXTURE0, GL_RGBA8, GL_RGBA, assets.sprites.Width(), assets.sprites.Height(),
                                  assets.sprites.Pixels().data(), true);
    s.fontTexture = MakeTexture(GL_TEXTURE1, GL_R8, GL_RED, assets.font.Width(), assets.font.Height(),
                                assets.font.Pixels().data(), false);
    glActiveTexture(GL_TEXTURE0);

    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    // The vertex array records the index buffer binding, and each attribute pointer records the
    // vertex buffer bound at that moment, so both buffers are bound before the attributes are
    // described.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes reach the shader as 0..1. The fragment shader multiplies the mode by 255 to
    // undo this: Glyph is stored as 1, arrives as 1/255 and reads as 1.0, between the 0.5 and 1.5
    // limits.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, params)));
    glBindVertexArray(0);
    glFlush(); // see SceneRenderer::Prepare
}

bool UiRenderer::Init(const ui::UiAssets& assets, std::string& error) {
    Impl& s = *_impl;
    if (assets.sprites.Width() == 0 || assets.font.Width() == 0) {
        error = "interface renderer: the atlases are empty (load the interface assets first)";
        return false;
    }
    Prepare(assets);
    if (!s.program.Finish(error)) return false;
    s.screenUniform = s.program.Uniform("uScreen");
    // glUniform1i writes to the program in use, so this comes first. The sampler values stay with
    // the program, and Render sets only uScreen.
    glUseProgram(s.program.Id());
    glUniform1i(s.program.Uniform("uSprites"), 0);
    glUniform1i(s.program.Uniform("uFont"), 1);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = TextFormat::Concat("interface renderer: GL error ", std::to_string(e), " while uploading the atlases");
        return false;
    }
    // Set last, so a failed first Init leaves Render inactive. Only the address is kept.
    s.assets = &assets;
    return true;
}

void UiRenderer::Render(World& world, int framebufferWidth, int framebufferHeight) {
    Impl& s = *_impl;
    // Cleared before the early returns, so a frame that draws nothing reports zeros.
    s.stats = {};
    if (!s.assets || framebufferWidth <= 0 || framebufferHeight <= 0) return;
    s.mesh.Build(world, *s.assets);
    // Logs only when the count passes its highest so far: counts of 2, 2, 1, 3 log twice, at the
    // first 2 and at 3.
    if (s.mesh.MissingSprites() > s.reportedMissing) {
        // Start-up checks the sprites the content names; one set at run time is worth a line.
        Log::Error(TextFormat::Concat("interface: ", std::to_string(s.mesh.MissingSprites()),
                                      " image(s) name a sprite the atlas lacks"));
        s.reportedMissing = s.mesh.MissingSprites();
    }
    const auto& vertices = s.mesh.Vertices();
    const auto& indices = s.mesh.Indices();
    if (indices.empty()) return;

    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Colours are already multiplied by alpha, hence GL_ONE for the source. Half-transparent white
    // over black gives 0.5; a source-alpha factor would apply alpha twice and give 0.25.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glUseProgram(s.program.Id());
    const glm::vec2 screen = ui::ScreenSize();
    glUniform2f(s.screenUniform, screen.x, screen.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.spriteTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(s.vao);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, which the uploads below write
    // through; the index buffer comes back with it.
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    const size_t vbytes = vertices.size() * sizeof(UiVertex);
    if (vbytes > s.vboCapacity) {
        // Allocates double the need: 1000 vertices take 28000 bytes and reserve 56000, so up to
        // 2000 fit before the next reallocation. The old contents are dropped, which is fine
        // because the whole stream is written next.
        s.vboCapacity = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    const size_t ibytes = indices.size() * sizeof(uint32_t);
    if (ibytes > s.iboCapacity) {
        s.iboCapacity = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.iboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Depth clears obey this mask too, so leaving it off would stop a later glClear from resetting
    // depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    s.stats.drawCalls = 1;
    s.stats.instances = s.mesh.Quads();
    s.stats.triangles = static_cast<int>(indices.size() / 3);
}

const RenderStats& UiRenderer::Stats() const { return _impl->stats; }

} // namespace wg
