#pragma once
// Draws every screen canvas of the world over the scene: images (sprite, colour, alpha, simple,
// sliced and filled) and texts (rich text, bold, italic, outline, shadow) in canvas order and
// hierarchy order, batched into one vertex stream and drawn with one call per frame. Images
// and glyphs share one shader that reads the sprite atlas and the font's distance atlas on two
// texture units, so switching between them never breaks the batch.
//
// Call Render after the scene renderer, once the frame's late update has run; it reads the
// canvas and writes nothing. Needs a current GL ES 3.0 / WebGL2 context for Init, Render and
// destruction. The assets given to Init must outlive the renderer.
#include <memory>
#include <string>

#include "engine/gl/SceneRenderer.h"

namespace wg {

class World;

namespace ui {
struct UiAssets;
}

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Hands the shader to the driver and uploads the atlases, never waiting for the driver (see
    // SceneRenderer::Prepare). Optional; Init must then be given the same assets.
    void Prepare(const ui::UiAssets& assets);
    // Uploads the atlases and builds the shader (what Prepare has not). False with one line when a
    // shader does not compile or link or the atlases cannot be uploaded.
    bool Init(const ui::UiAssets& assets, std::string& error);
    // Canvas units map to the interface's screen size (ui::ScreenSize); the framebuffer size sets
    // the viewport, so a framebuffer larger than the window (a high-density screen) stays sharp.
    void Render(World& world, int framebufferWidth, int framebufferHeight);
    // Of the last frame: draw calls, quads (instances) and triangles.
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace wg
