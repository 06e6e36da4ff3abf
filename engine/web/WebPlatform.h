#pragma once
// The web platform: the page's canvas with a WebGL2 context, through emscripten's html5.h.
//   [x] canvas sized to its CSS box times the device pixel ratio (capped at 3), checked every
//       frame, so resizes, orientation changes and zoom keep it sharp
//   [x] touch: the first finger drives the pointer; three fingers press D (TouchPointer); no
//       scroll, zoom or synthesised mouse events under the finger
//   [x] mouse as the pointer (left button), keys by their DOM code (letters, digits, arrows ...)
//   [x] window focus and blur; page hidden or shown raises focus lost and pause, and back
//   [x] WebGL2 context lost and restored (ContextGeneration tells the program to rebuild)
//   [ ] close requests (a page is closed by the browser; progress is saved on every commit)
//   [ ] mouse wheel, text entry, gamepads
// Open fails with one line when the browser gives no WebGL2 context.
#include <string>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TouchPointer.h"

namespace wg {

class WebPlatform final : public Platform {
public:
    // `canvasSelector` is the CSS selector of the page's canvas.
    explicit WebPlatform(std::string canvasSelector = "#canvas") : _canvas(std::move(canvasSelector)) {}
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    bool Open(const WindowConfig& config, std::string& error) override;
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override {}
    glm::ivec2 FramebufferSize() const override { return _size; }
    double Now() const override;
    std::string_view Name() const override { return "web"; }

    // Whether the GL context is lost now; the generation grows by one at every restore, when
    // every GL object must be made again.
    bool ContextLost() const { return _contextLost; }
    int ContextGeneration() const { return _contextGeneration; }

    // The most device pixels per CSS pixel the canvas takes (fill cost grows with its square).
    static constexpr double kMaxPixelRatio = 3.0;

    // Called at once when the page is hidden: the browser stops animation frames then, so the
    // program runs a frame here to hand the pause to the game while it can still save.
    InplaceFunction<void()> onHidden;

    // Handlers of the browser's events; public only for the C callbacks.
    void OnTouch(int eventType, const void* touchEvent);
    void OnMouse(int eventType, const void* mouseEvent);
    void OnKey(int eventType, const void* keyEvent);
    void OnFocus(bool focused);
    void OnVisibility(bool hidden);
    void OnContext(bool lost);

private:
    void CheckSize();
    glm::vec2 ToFramebuffer(double cssX, double cssY) const;
    void Push(PlatformEventKind kind);

    std::string _canvas;
    int _context = 0;
    glm::ivec2 _size{0};
    glm::dvec2 _cssSize{0.0};
    TouchPointer _touch;
    bool _mouseDown = false;
    bool _focused = true;
    bool _hidden = false;
    bool _contextLost = false;
    int _contextGeneration = 0;
    std::vector<PlatformEvent> _queue;
};

} // namespace wg
