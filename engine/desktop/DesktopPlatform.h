#pragma once
// The desktop platform: one GLFW 3 window with an OpenGL ES 3.0 context.
//   [x] portrait window scaled to fit the screen's work area, resizable, vsync
//   [x] GL ES 3.0 context through the native API, else through EGL
//   [x] mouse as the pointer: left button, first press only, in framebuffer pixels (HiDPI aware)
//   [x] keys of KeyCode (letters, digits, arrows, Escape, Return, F1-F12 ...)
//   [x] focus gained and lost, minimised (paused) and restored, close requests, framebuffer resizes
//   [x] a monotonic clock (glfwGetTime)
//   [ ] touch: X11 hands touches to GLFW as the mouse, so the first finger works as a pointer
//   [ ] haptics, mouse wheel, text entry, gamepads, several windows
// Without a display (no $DISPLAY) Open fails with one line; tests run it under Xvfb.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

struct GLFWwindow;

namespace wg {

class DesktopPlatform final : public Platform {
public:
    DesktopPlatform() = default;
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    bool Open(const WindowConfig& config, std::string& error) override;
    void PollEvents(std::vector<PlatformEvent>& out) override;
    void SwapBuffers() override;
    glm::ivec2 FramebufferSize() const override;
    double Now() const override;
    std::string_view Name() const override { return "desktop"; }

    // Window pixels to framebuffer pixels, origin lower-left (GLFW reports the cursor in window
    // coordinates, origin upper-left; they differ on HiDPI screens).
    static glm::vec2 ToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);
    // The window size that keeps `preferred`'s aspect and fits `fraction` of the work area.
    static glm::ivec2 FitToScreen(glm::ivec2 preferred, glm::ivec2 workArea, float fraction);

private:
    static DesktopPlatform* From(GLFWwindow* window);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnIconify(GLFWwindow* window, int iconified);
    static void OnClose(GLFWwindow* window);
    static void OnFramebufferSize(GLFWwindow* window, int width, int height);

    void Push(PlatformEventKind kind);
    glm::vec2 CursorInFramebuffer(double x, double y) const;

    GLFWwindow* _window = nullptr;
    bool _glfwStarted = false;
    bool _pointerDown = false;
    std::vector<PlatformEvent> _queue;
};

} // namespace wg
