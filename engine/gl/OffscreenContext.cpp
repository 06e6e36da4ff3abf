/*
 * Builds a windowless GLES 3 context on EGL's surfaceless platform, with a framebuffer object in
 * place of a window surface. Create runs the EGL steps in order and makes the context current
 * before CreateFramebuffer, whose GL calls need it. Once the display is stored, each failure goes
 * through Destroy, so a failed Create leaves the object empty. With samples, drawing goes to a
 * multisampled framebuffer, and ReadPixels resolves it into a second one before copying the pixels
 * out.
 */
#include "engine/gl/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "engine/core/TextFormat.h"
#include "engine/gl/GlApi.h"

namespace wg::gl {

namespace {

// Accepts whole space-separated words only: a bare strstr would also match a longer name that
// contains this one. Searching "EGL_AB EGL_A" for "EGL_A" rejects the first hit because 'B'
// follows it, then finds the second. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (list == nullptr) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports the thread's latest EGL call and resets the error, so this has to run right
// after the failing step and before Destroy makes EGL calls of its own.
std::string EglErrorText(const char* step) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "EGL: %s failed (error 0x%04x)", step, eglGetError());
    return buffer;
}

} // namespace

OffscreenContext::~OffscreenContext() { Destroy(); }

bool OffscreenContext::Create(int width, int height, std::string& error, int samples) {
    Destroy();
    if (width <= 0 || height <= 0) {
        error = TextFormat::Concat("offscreen context: size ", std::to_string(width), " x ", std::to_string(height),
                                   " is not positive");
        return false;
    }
    // Querying with EGL_NO_DISPLAY lists the client extensions before any display exists. It
    // yields null where such a query is unsupported, which HasExtension takes as "not available".
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL: the surfaceless platform (EGL_MESA_platform_surfaceless) is not available";
        return false;
    }
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        error = "EGL: eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = EglErrorText("eglGetPlatformDisplayEXT");
        return false;
    }
    if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        error = EglErrorText("eglInitialize");
        return false;
    }
    // Stored as soon as it is initialised: from here on the failure paths call Destroy, which
    // works from the members and not from the locals.
    _display = display;
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = EglErrorText("eglBindAPI(GLES)");
        Destroy();
        return false;
    }
    // The default surface type asks for windows, which the surfaceless platform has none of.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count is tested too. In that case
    // there is no EGL error to quote, hence the fixed text.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
        error = "EGL: no configuration renders OpenGL ES 3";
        Destroy();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglErrorText("eglCreateContext(GLES 3.0)");
        Destroy();
        return false;
    }
    _context = context;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        error = EglErrorText("eglMakeCurrent without a surface");
        Destroy();
        return false;
    }
    _width = width;
    _height = height;
    _samples = samples > 0 ? samples : 0;
    if (!CreateFramebuffer(error)) {
        Destroy();
        return false;
    }
    return true;
}

// May return false with some objects already made; their names are in the members, so the Destroy
// that Create then calls deletes them.
bool OffscreenContext::CreateFramebuffer(std::string& error) {
    glGenRenderbuffers(1, &_colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorRb);
    if (_samples > 0) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // Asking for more than the limit is a GL error and would leave the renderbuffer without
        // storage. A request for 16 where the limit is 4 becomes 4, and ReadPixels later branches
        // on this clamped value.
        if (_samples > maxSamples) _samples = maxSamples;
    }
    // Zero samples gives plain single-sampled storage, so one call serves both cases. Colour and
    // depth must have the same sample count or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    glGenRenderbuffers(1, &_depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH24_STENCIL8, _width, _height);
    glGenFramebuffers(1, &_drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen context: the framebuffer is incomplete";
        return false;
    }
    if (_samples > 0) {
        glGenRenderbuffers(1, &_resolveRb);
        glBindRenderbuffer(GL_RENDERBUFFER, _resolveRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
        glGenFramebuffers(1, &_resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "offscreen context: the resolve framebuffer is incomplete";
            return false;
        }
    }
    // With samples the resolve framebuffer is the one bound at this point, so the drawing one is
    // put back.
    Bind();
    glViewport(0, 0, _width, _height);
    return true;
}

void OffscreenContext::Destroy() {
    if (_context != nullptr) {
        GLuint fbos[] = {_drawFbo, _resolveFbo};
        GLuint rbs[] = {_colorRb, _depthRb, _resolveRb};
        // The objects go while their context still exists, and that context must be the current
        // one. GL ignores the name 0, so a half-built set needs no special case.
        glDeleteFramebuffers(2, fbos);
        glDeleteRenderbuffers(3, rbs);
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
    }
    // The display stays initialised: it is the process's one surfaceless display, and
    // terminating it unloads the driver, which the next context would load again.
    if (_display != nullptr) eglReleaseThread();
    // Clearing the members makes a second Destroy do nothing and lets Create start afresh.
    _display = nullptr;
    _context = nullptr;
    _drawFbo = _resolveFbo = _colorRb = _depthRb = _resolveRb = 0;
    _width = _height = _samples = 0;
}

void OffscreenContext::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _drawFbo); }

void OffscreenContext::ReadPixels(std::vector<uint8_t>& rgba) const {
    // Widened before multiplying, so a large frame does not overflow int. A 640 x 480 frame takes
    // 1,228,800 bytes.
    rgba.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4u);
    if (_samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        // glReadPixels cannot read a multisampled framebuffer. A resolving blit needs identical
        // source and target rectangles, which is why both are the full frame.
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolveFbo);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawFbo);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Bind();
}

} // namespace wg::gl
