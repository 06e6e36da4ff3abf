#include "engine/gl/SceneRenderer.h"

#include "engine/core/World.h"
#include "engine/gl/GlApi.h"
#include "engine/render/Camera.h"

namespace wg {

struct SceneRenderer::Impl {
    RenderStats stats;
    bool ready = false;
};

SceneRenderer::SceneRenderer() : _impl(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
    if (glGetString(GL_VERSION) == nullptr) {
        error = "renderer: no current GL context";
        return false;
    }
    _impl->ready = true;
    return true;
}

void SceneRenderer::Render(World& world, int framebufferWidth, int framebufferHeight) {
    (void)world;
    _impl->stats = {};
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    if (const Camera* camera = Camera::Main()) background = camera->backgroundColor;
    glClearColor(background.x, background.y, background.z, background.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const RenderStats& SceneRenderer::Stats() const { return _impl->stats; }

} // namespace wg
