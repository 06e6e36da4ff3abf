/*
 * Draws a world's jellies, block slabs, rockets, sprites, shadows and particles in a handful of
 * instanced calls. Prepare starts the shaders and builds the meshes, Init waits for the result,
 * and until Init has succeeded Render only clears. Each Render empties the staging lists, walks
 * the active objects and sorts what it finds into one float list per mesh, then adds the shadows,
 * which need the final floor height, and the particles. Drawing goes from the background over the
 * opaque meshes to the blended quads. The floats appended per instance must match the attribute
 * sizes given to each mesh in Start.
 */
#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/InstancedMesh.h"
#include "engine/gl/MeshBuilder.h"
#include "engine/gl/ParticleLook.h"
#include "engine/gl/Shaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace wg {

namespace {

// The meshes this back end makes; any other name is logged once and not drawn.
constexpr std::string_view kJellyMesh = "Jelly";
constexpr std::string_view kBlockBaseMesh = "JellyBlockBase";
constexpr std::string_view kRocketMesh = "Rocket";

// A jelly instance is 12 floats of matrix rows, 4 for the stretch, material index and symbol, and
// 8 for each of two bones: 32. A lit instance is the 12 matrix floats and a colour: 16. These
// constants only size the reservations in Start; AddJelly and AddLit write the actual layout.
constexpr int kJellyFloats = 32;
constexpr int kLitFloats = 16;

struct MaterialIds {
    int color, skin, shadow, overrideColor, specular, rim, glossiness, overrideLerp;
};

const MaterialIds& Ids() {
    // Looked up on the first call and kept. The initialiser is positional, so the names must stay
    // in the order of the fields of MaterialIds.
    static const MaterialIds ids{Shader::PropertyToID("_Color"),         Shader::PropertyToID("_SkinColor"),
                                 Shader::PropertyToID("_ShadowColor"),   Shader::PropertyToID("_OverrideColor"),
                                 Shader::PropertyToID("_SpecularColor"), Shader::PropertyToID("_RimColor"),
                                 Shader::PropertyToID("_Glossiness"),    Shader::PropertyToID("_OverrideMainColorsLerp")};
    return ids;
}

// The affine rows of a column-major matrix: what the shaders take per instance.
void AppendRows(std::vector<float>& out, const glm::mat4& m) {
    // glm indexes by column first, hence m[column][row]. The fourth row of an affine matrix is 0,
    // 0, 0, 1 and is left out, so 12 floats are written, with the translation at places 3, 7 and
    // 11.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) out.push_back(m[column][row]);
}

void Append(std::vector<float>& out, glm::vec4 v) { out.insert(out.end(), {v.x, v.y, v.z, v.w}); }

// Locations of the uniforms that the jelly, lit and quad programs share. One a program does not
// use stays -1, which GL ignores on upload, so a single SetCamera serves all three.
struct CameraUniforms {
    GLint viewProj = -1, view = -1, position = -1, forward = -1, orthographic = -1, light = -1, fog = -1,
          fogDensity = -1, fogColor = -1;
    void Find(const gl::GlProgram& p) {
        viewProj = p.Uniform("uViewProj");
        view = p.Uniform("uView");
        position = p.Uniform("uCameraPosition");
        forward = p.Uniform("uCameraForward");
        orthographic = p.Uniform("uOrthographic");
        light = p.Uniform("uLightDirection");
        fog = p.Uniform("uFog");
        fogDensity = p.Uniform("uFogDensity");
        fogColor = p.Uniform("uFogColor");
    }
};

struct FrameView {
    glm::mat4 viewProj{1.0f};
    glm::mat4 view{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Points from the scene towards the light, in world space; AddShadows throws shadows the
    // opposite way.
    glm::vec3 light{0.0f, 1.0f, 0.0f};
    bool orthographic = true;
};

} // namespace

// The pointers in materials and particleSystems belong to the world and are good only for the
// Render that collected them. The lists live here rather than in Render so that their capacity
// carries over from frame to frame.
struct SceneRenderer::Impl {
    RenderStats stats;
    bool started = false; // the shaders were handed to the driver
    bool ready = false;

    gl::GlProgram jellyProgram, litProgram, quadProgram, backgroundProgram;
    CameraUniforms jellyCamera, litCamera, quadCamera;
    GLint jellyMaterials = -1, jellyDome = -1;
    GLint backgroundTop = -1, backgroundBottom = -1, backgroundAspect = -1;
    GLuint emptyVertexArray = 0;

    gl::InstancedMesh jellies, bases, rockets, quads;

    // The frame's jelly materials, found by pointer; rebuilt every frame.
    std::array<const Material*, gl::shaders::kMaxJellyMaterials> materials{};
    // The material in slot i starts at float i * kJellyMaterialVectors * 4. Only the first
    // materialCount slots belong to the current frame, and only those are uploaded.
    std::array<float, gl::shaders::kMaxJellyMaterials * gl::shaders::kJellyMaterialVectors * 4> materialData{};
    int materialCount = 0;
    bool warnedMaterials = false;

    std::vector<const GameObject*> walk;
    std::vector<const ParticleSystem*> particleSystems;
    // What may hang above the floor (jellies in flight, rockets): centre and footprint. The floor
    // is the top of the block slabs, found in the same walk.
    struct Caster {
        glm::vec3 centre;
        glm::vec2 extent;
    };
    std::vector<Caster> casters;
    // Holds a height of this frame only while hasFloor is true; Collect resets the flag, not the
    // value.
    float floorY = 0.0f;
    bool hasFloor = false;
    std::vector<std::string> unknownMeshes; // logged once each

    void Start();
    bool Finish(std::string& error);
    void Collect(World& world, const Camera*& camera);
    void CollectObject(const GameObject& object, const Camera*& camera);
    void AddJelly(const Renderer& renderer, const glm::mat4& model, const SkinnedMeshRenderer* skinned);
    void AddLit(gl::InstancedMesh& mesh, const Renderer& renderer, const glm::mat4& model);
    void AddSprite(const SpriteRenderer& sprite);
    void AddShadows(const FrameView& view);
    int MaterialIndex(const Material& material);
    void ReportUnknown(const std::string& mesh, const GameObject& object);
    void SetCamera(const CameraUniforms& u, const FrameView& view) const;
    void Draw(gl::InstancedMesh& mesh);
    void DrawBackground(const Camera* camera, int width, int height);
};

void SceneRenderer::Impl::Start() {
    namespace sh = gl::shaders;
    jellyProgram.Start("jelly", sh::JellyVertex(), sh::JellyFragment());
    litProgram.Start("lit", sh::LitVertex(), sh::LitFragment());
    quadProgram.Start("quad", sh::QuadVertex(), sh::QuadFragment());
    backgroundProgram.Start("background", sh::BackgroundVertex(), sh::BackgroundFragment());

    // The meshes are built while the driver compiles.
    const auto jelly = gl::BuildJellyMesh();
    // {4, 4, 3} groups the 11 floats of JellyVertex in memory order: core with offset, then
    // ringScale, height, cap and pad, then the normal. They take locations 0 to 2, so the instance
    // data starts at 3, in eight groups of four. Reordering the struct's fields means changing
    // these groups and the shader with them.
    jellies.Create(jelly.vertices.data(), jelly.vertices.size() * sizeof(gl::JellyVertex), jelly.indices.data(),
                   jelly.indices.size(), {4, 4, 3}, 3, {4, 4, 4, 4, 4, 4, 4, 4});
    const auto base = gl::BuildBlockBaseMesh();
    bases.Create(base.vertices.data(), base.vertices.size() * sizeof(gl::LitVertex), base.indices.data(),
                 base.indices.size(), {3, 3, 3}, 3, {4, 4, 4, 4});
    const auto rocket = gl::BuildRocketMesh();
    rockets.Create(rocket.vertices.data(), rocket.vertices.size() * sizeof(gl::LitVertex), rocket.indices.data(),
                   rocket.indices.size(), {3, 3, 3}, 3, {4, 4, 4, 4});
    const auto quad = gl::BuildQuadMesh();
    // The instance groups follow AppendQuad: centre with shape, colour, then the two axes, 4 + 4 +
    // 3 + 3 = 14 floats, which is kQuadFloats.
    quads.Create(quad.vertices.data(), quad.vertices.size() * sizeof(gl::LitVertex), quad.indices.data(),
                 quad.indices.size(), {3, 3, 3}, 3, {4, 4, 3, 3});
    glGenVertexArrays(1, &emptyVertexArray);
    // Room for a large board from the first frame; they still grow if a scene needs more.
    jellies.Staging().reserve(256 * kJellyFloats);
    bases.Staging().reserve(64 * kLitFloats);
    rockets.Staging().reserve(16 * kLitFloats);
    quads.Staging().reserve(512 * gl::kQuadFloats);
    walk.reserve(4096);
    casters.reserve(512);
    particleSystems.reserve(64);
}

bool SceneRenderer::Impl::Finish(std::string& error) {
    // Stops at the first failure, so the uniform lookups below run only on linked programs.
    for (gl::GlProgram* program : {&jellyProgram, &litProgram, &quadProgram, &backgroundProgram})
        if (!program->Finish(error)) return false;
    jellyCamera.Find(jellyProgram);
    litCamera.Find(litProgram);
    quadCamera.Find(quadProgram);
    jellyMaterials = jellyProgram.Uniform("uJellyMaterials");
    jellyDome = jellyProgram.Uniform("uDome");
    backgroundTop = backgroundProgram.Uniform("uTop");
    backgroundBottom = backgroundProgram.Uniform("uBottom");
    backgroundAspect = backgroundProgram.Uniform("uAspect");
    // GL keeps an error flag until it is read, so this one check also covers the buffer and array
    // calls made back in Start.
    if (glGetError() != GL_NO_ERROR) {
        error = "renderer: GL reported an error while making the meshes";
        return false;
    }
    return true;
}

// Gives the material's slot in this frame's table and fills the slot on first sight. Materials are
// compared by address: jellies sharing one object share a slot, while two objects with equal
// colours take two. When the table is full, new materials get slot 0, which is filled by then.
int SceneRenderer::Impl::MaterialIndex(const Material& material) {
    for (int i = 0; i < materialCount; ++i)
        if (materials[static_cast<size_t>(i)] == &material) return i;
    if (materialCount == gl::shaders::kMaxJellyMaterials) {
        if (!warnedMaterials) {
            Log::Warning(TextFormat::Concat("renderer: more than ", std::to_string(gl::shaders::kMaxJellyMaterials),
                                            " jelly materials in one frame; the rest are drawn with the first"));
            warnedMaterials = true;
        }
        return 0;
    }
    const MaterialIds& id = Ids();
    const glm::vec4 color = material.GetColor(id.color);
    auto colorOr = [&](int property, glm::vec4 fallback) {
        return material.HasProperty(property) ? material.GetColor(property) : fallback;
    };
    // Colours the material lacks are derived from its main one. A channel of 0.5 gives 0.65 for
    // the skin, 0.275 for the shadow, 0.75 for the override and 0.7 for the rim.
    glm::vec4 values[gl::shaders::kJellyMaterialVectors] = {
        color,
        colorOr(id.skin, glm::mix(color, glm::vec4(1.0f), 0.3f)),
        colorOr(id.shadow, color * 0.55f),
        colorOr(id.overrideColor, glm::mix(color, glm::vec4(1.0f), 0.5f)),
        colorOr(id.specular, glm::vec4(1.0f)),
        colorOr(id.rim, glm::mix(color, glm::vec4(1.0f), 0.4f)),
    };
    // The last component of the specular and rim vectors carries a scalar for the shader, so the
    // alpha those colours had is overwritten.
    values[4].w = material.HasProperty(id.glossiness) ? material.GetFloat(id.glossiness) : 0.5f;
    values[5].w = material.GetFloat(id.overrideLerp);
    const int index = materialCount++;
    materials[static_cast<size_t>(index)] = &material;
    float* out = materialData.data() + index * gl::shaders::kJellyMaterialVectors * 4;
    for (const glm::vec4& v : values) {
        *out++ = v.x;
        *out++ = v.y;
        *out++ = v.z;
        *out++ = v.w;
    }
    return index;
}

void SceneRenderer::Impl::ReportUnknown(const std::string& mesh, const GameObject& object) {
    // An object with an unknown mesh comes here again every frame, so the name is remembered to
    // keep the log to one line per mesh name.
    if (std::find(unknownMeshes.begin(), unknownMeshes.end(), mesh) != unknownMeshes.end()) return;
    unknownMeshes.push_back(mesh);
    Log::Warning(TextFormat::Concat("renderer: no mesh named '", mesh, "' (on '", object.Name(), "'); not drawn"));
}

void SceneRenderer::Impl::AddJelly(const Renderer& renderer, const glm::mat4& model, const SkinnedMeshRenderer* skinned) {
    std::vector<float>& out = jellies.Staging();
    AppendRows(out, model);
    // Blend shape 0 widens the mesh along x and 1 along z, by one cell per 100 of weight.
    const float stretchX = skinned ? std::max(skinned->GetBlendShapeWeight(0), 0.0f) / 100.0f : 0.0f;
    const float stretchZ = skinned && skinned->BlendShapeCount() > 1 ? std::max(skinned->GetBlendShapeWeight(1), 0.0f) / 100.0f : 0.0f;
    // The lengths of matrix columns 0 and 2 are the object's scale along its x and z axes. At
    // scale 1 with a weight of 100 on shape 0, stretchX is 1 and the footprint is 2 by 1.
    casters.push_back({glm::vec3(model[3]), glm::vec2(glm::length(glm::vec3(model[0])) * (1.0f + stretchX),
                                                      glm::length(glm::vec3(model[2])) * (1.0f + stretchZ))});
    // The colour-blind symbol travels with the material: 0 draws none.
    static const int symbolId = Shader::PropertyToID("_Symbol");
    const Material& material = *renderer.sharedMaterial;
    const float symbol = material.HasProperty(symbolId) ? material.GetFloat(symbolId) : 0.0f;
    Append(out, {stretchX, stretchZ, static_cast<float>(MaterialIndex(material)), symbol});
    // Two bones carry the middle and the top; a missing bone sits out of reach and moves nothing.
    for (int b = 0; b < 2; ++b) {
        const Transform* bone = skinned && b < skinned->BoneCount() ? skinned->Bone(b) : nullptr;
        if (bone) {
            const glm::quat q = bone->LocalRotation();
            const glm::vec3 p = bone->LocalPosition();
            Append(out, {q.x, q.y, q.z, q.w});
            Append(out, {p.x, p.y, p.z, 0.0f});
        } else {
            Append(out, {0.0f, 0.0f, 0.0f, 1.0f});
            Append(out, {0.0f, 1000.0f + static_cast<float>(b), 0.0f, 0.0f});
        }
    }
}

void SceneRenderer::Impl::AddLit(gl::InstancedMesh& mesh, const Renderer& renderer, const glm::mat4& model) {
    if (&mesh == &bases) {
        // The slab mesh spans y from -1 to 0, so the object's origin is its top face. With several
        // slabs the highest one is the floor.
        floorY = hasFloor ? std::max(floorY, model[3].y) : model[3].y;
        hasFloor = true;
    } else {
        const float size = glm::length(glm::vec3(model[0])) * 1.4f;
        casters.push_back({glm::vec3(model[3]), glm::vec2(size)});
    }
    std::vector<float>& out = mesh.Staging();
    AppendRows(out, model);
    Append(out, renderer.sharedMaterial->Color());
}

void SceneRenderer::Impl::AddSprite(const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const glm::vec3 scale = t.LossyScale();
    // The axes carry the sprite's rotation and size, so a flip is just a negated axis.
    glm::vec3 x = t.Right() * scale.x, y = t.Up() * scale.y;
    if (sprite.flipX) x = -x;
    if (sprite.flipY) y = -y;
    gl::AppendQuad(quads.Staging(), t.Position(), gl::QuadShape::RoundedSquare,
                   sprite.color * sprite.sharedMaterial->Color(), x, y);
}

// Runs after Collect has finished, because a slab may be visited later than the objects above it
// and the floor height is only final then.
void SceneRenderer::Impl::AddShadows(const FrameView& view) {
    if (!hasFloor) return;
    // A soft shadow on the floor, thrown away from the light and fading as the caster rises, so
    // a jelly in flight or a rocket reads as above the board even under a camera looking down.
    const glm::vec2 away = -glm::vec2(view.light.x, view.light.z) / std::max(view.light.y, 0.2f);
    for (const Caster& c : casters) {
        const float height = c.centre.y - floorY;
        if (height < 1.0f) continue; // resting on a jelly or on the board: under it
        // At a height of 3 the fade is 0.67, which gives an alpha of about 0.23, the size grows by
        // 18 percent and the shift is 0.9 times `away`. From 9 up the alpha is 0.
        const float fade = std::clamp(1.0f - height / 9.0f, 0.0f, 1.0f);
        const float grow = 1.0f + 0.06f * height;
        const glm::vec2 at = glm::vec2(c.centre.x, c.centre.z) + away * (height * 0.3f);
        // The quad is lifted 0.01 above the slab's top face, so the two do not fight for the same
        // depth.
        gl::AppendQuad(quads.Staging(), {at.x, floorY + 0.01f, at.y}, gl::QuadShape::SoftDisc,
                       {0.16f, 0.1f, 0.28f, 0.34f * fade}, {c.extent.x * 1.25f * grow, 0.0f, 0.0f},
                       {0.0f, 0.0f, c.extent.y * 1.25f * grow});
    }
}

void SceneRenderer::Impl::CollectObject(const GameObject& object, const Camera*& camera) {
    // The first enabled camera on a tagged object wins; later ones are not looked at, so the
    // visiting order decides.
    if (!camera && object.CompareTag(Camera::kMainCameraTag))
        if (const Camera* c = object.GetComponent<Camera>(); c && c->IsActiveAndEnabled()) camera = c;
    for (const auto& owned : object.Components()) {
        const Component* c = owned.get();
        if (c->IsDestroyRequested()) continue;
        // Exact types: one type check per component keeps the walk cheap on a full board.
        const std::type_info& type = typeid(*c);
        if (type == typeid(SkinnedMeshRenderer)) {
            const auto& r = static_cast<const SkinnedMeshRenderer&>(*c);
            if (!r.ShouldDraw()) continue;
            if (r.mesh == kJellyMesh)
                AddJelly(r, r.transform().LocalToWorldMatrix(), &r);
            else
                ReportUnknown(r.mesh, object);
        } else if (type == typeid(MeshRenderer)) {
            const auto& r = static_cast<const MeshRenderer&>(*c);
            if (!r.ShouldDraw()) continue;
            if (r.mesh == kBlockBaseMesh)
                AddLit(bases, r, r.transform().LocalToWorldMatrix());
            else if (r.mesh == kRocketMesh)
                AddLit(rockets, r, r.transform().LocalToWorldMatrix());
            else if (r.mesh == kJellyMesh)
                AddJelly(r, r.transform().LocalToWorldMatrix(), nullptr);
            else
                ReportUnknown(r.mesh, object);
        } else if (type == typeid(SpriteRenderer)) {
            const auto& r = static_cast<const SpriteRenderer&>(*c);
            if (r.ShouldDraw()) AddSprite(r);
        } else if (type == typeid(ParticleSystem)) {
            const auto& p = static_cast<const ParticleSystem&>(*c);
            if (p.ParticleCount() > 0) particleSystems.push_back(&p);
        }
    }
}

void SceneRenderer::Impl::Collect(World& world, const Camera*& camera) {
    jellies.Begin();
    bases.Begin();
    rockets.Begin();
    quads.Begin();
    particleSystems.clear();
    casters.clear();
    hasFloor = false;
    // Reset together with the jelly staging, since each jelly instance stores an index into this
    // table.
    materialCount = 0;
    // Depth first in sibling order, as FindObjectsOfType visits, so the main camera is the same.
    world.VisitLoadedRoots([&](const GameObject& root) {
        walk.clear();
        walk.push_back(&root);
        while (!walk.empty()) {
            const GameObject* o = walk.back();
            walk.pop_back();
            // The children are pushed further down, so skipping an inactive object skips its whole
            // subtree.
            if (!o->ActiveInHierarchy()) continue;
            CollectObject(*o, camera);
            const auto& children = o->transform().Children();
            // The last object pushed is the first one taken, so children go in backwards: for A,
            // B, C the stack holds C, B, A, and A with all its descendants is visited before B.
            for (size_t i = children.size(); i-- > 0;) walk.push_back(&children[i]->gameObject());
        }
    });
}

void SceneRenderer::Impl::SetCamera(const CameraUniforms& u, const FrameView& view) const {
    // Uniform calls act on the program in use, so the caller must have made current the same
    // program that `u` was looked up in. glm stores matrices by column as GL does, hence no
    // transpose.
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniform3fv(u.position, 1, glm::value_ptr(view.position));
    glUniform3fv(u.forward, 1, glm::value_ptr(view.forward));
    glUniform1f(u.orthographic, view.orthographic ? 1.0f : 0.0f);
    glUniform3fv(u.light, 1, glm::value_ptr(view.light));
    const SceneFog& fog = RenderSettings::Fog();
    const float mode = fog.mode == FogMode::Linear ? 0.0f : fog.mode == FogMode::Exponential ? 1.0f : 2.0f;
    glUniform4f(u.fog, fog.enabled ? 1.0f : 0.0f, mode, fog.startDistance, fog.endDistance);
    glUniform1f(u.fogDensity, fog.density);
    glUniform4fv(u.fogColor, 1, glm::value_ptr(fog.color));
}

void SceneRenderer::Impl::Draw(gl::InstancedMesh& mesh) {
    // Counts only what was really drawn: an empty mesh makes Draw return false and leaves the
    // statistics alone.
    const int count = mesh.InstanceCount();
    if (!mesh.Draw()) return;
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += count * mesh.Triangles();
}

void SceneRenderer::Impl::DrawBackground(const Camera* camera, int width, int height) {
    // The background is as far as anything gets: under fog it is the fog's colour.
    const SceneFog& fog = RenderSettings::Fog();
    const glm::vec4 bg = fog.enabled ? fog.color : camera ? camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec3 base(bg.x, bg.y, bg.z);
    // The plain colour becomes a gradient, lighter at the top and darker at the bottom: a channel
    // of 0.5 turns into 0.61 and 0.39.
    const glm::vec3 top = glm::mix(base, glm::vec3(1.0f), 0.22f);
    const glm::vec3 bottom = base * 0.78f;
    glUseProgram(backgroundProgram.Id());
    glUniform3fv(backgroundTop, 1, glm::value_ptr(top));
    glUniform3fv(backgroundBottom, 1, glm::value_ptr(bottom));
    glUniform2f(backgroundAspect, static_cast<float>(width) / static_cast<float>(std::max(height, 1)), 1.0f);
    // The background must neither be hidden by depth nor leave any, or it could cover what is
    // drawn after it. Render turns both settings on again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // This array object has no attributes enabled, so the three vertices are drawn without reading
    // any buffer.
    glBindVertexArray(emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    ++stats.triangles;
}

SceneRenderer::SceneRenderer() : _impl(std::make_unique<Impl>()) {}
// Defined here because deleting the Impl needs its complete type. Its members delete their GL
// objects, so the context must still be current.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Prepare() {
    // glGetString gives null when no context is current. `started` then stays false, so a later
    // call can still do the work, while a call after a successful one does nothing.
    if (_impl->started || glGetString(GL_VERSION) == nullptr) return;
    _impl->Start();
    _impl->started = true;
    // A browser holds GL commands until the next flush: without one the compiles would only begin
    // when Init asks about them.
    glFlush();
}

bool SceneRenderer::Init(std::string& error) {
    Prepare();
    if (!_impl->started) {
        error = "renderer: no current GL context";
        return false;
    }
    _impl->ready = _impl->Finish(error);
    return _impl->ready;
}

void SceneRenderer::Render(World& world, int framebufferWidth, int framebufferHeight) {
    Impl& r = *_impl;
    r.stats = {};
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    const Camera* camera = nullptr;
    if (r.ready) r.Collect(world, camera);
    // glClear obeys the depth mask: with depth writes off, the old depth values would stay and
    // hide parts of the new frame.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (camera) {
        const glm::vec4 bg = camera->backgroundColor;
        glClearColor(bg.x, bg.y, bg.z, bg.w);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a usable camera or finished programs the frame is just the clear, and the statistics
    // stay at zero.
    if (!r.ready || !camera) return;

    FrameView view;
    const Transform& ct = camera->transform();
    view.view = camera->WorldToCameraMatrix();
    view.viewProj = camera->ProjectionMatrix() * view.view;
    view.position = ct.Position();
    view.forward = ct.Forward();
    view.right = ct.Right();
    view.up = ct.Up();
    view.orthographic = camera->orthographic;
    // Key light from the upper left of the screen, in front of the scene.
    view.light = glm::normalize(ct.Rotation() * glm::vec3(-0.45f, 0.5f, -1.0f));
    r.AddShadows(view);
    // Quads are blended in the order they were appended: sprites from the walk, then shadows, then
    // particles. Moving this loop changes what shows on top.
    for (const ParticleSystem* p : r.particleSystems)
        gl::AppendParticles(*p, p->gameObject().GetComponent<ParticleSystemRenderer>(), view.right, view.up,
                            r.quads.Staging());

    r.DrawBackground(camera, framebufferWidth, framebufferHeight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces of a rocket fin are wound the same way and a flipped sprite reverses its winding,
    // so culling would drop visible surfaces.
    glDisable(GL_CULL_FACE);

    glUseProgram(r.litProgram.Id());
    r.SetCamera(r.litCamera, view);
    r.Draw(r.bases);
    r.Draw(r.rockets);

    if (r.jellies.InstanceCount() > 0) {
        glUseProgram(r.jellyProgram.Id());
        r.SetCamera(r.jellyCamera, view);
        glUniform1f(r.jellyDome, 0.16f);
        // Uploaded after Collect, when the table is complete; the count is in vec4s, not in
        // materials or floats.
        glUniform4fv(r.jellyMaterials, r.materialCount * gl::shaders::kJellyMaterialVectors, r.materialData.data());
        r.Draw(r.jellies);
    }

    if (r.quads.InstanceCount() > 0) {
        glUseProgram(r.quadProgram.Id());
        r.SetCamera(r.quadCamera, view);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Quads are still tested against the opaque depth but write none, so overlapping ones
        // blend rather than cut each other out. The mask is restored right after the draw.
        glDepthMask(GL_FALSE);
        r.Draw(r.quads);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glUseProgram(0);
}

const RenderStats& SceneRenderer::Stats() const { return _impl->stats; }

} // namespace wg
