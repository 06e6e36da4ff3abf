#pragma once
// What a program needs from the machine it runs on: a window with a GL context, the events of
// one frame, a clock, and the version text. Back ends:
//   engine/desktop/DesktopPlatform  GLFW 3 window with an OpenGL ES 3.0 context
//   engine/headless/HeadlessPlatform no window: scripted events and a clock that tests advance
// (a web back end over a canvas implements the same interface).
//
// Nothing here blocks or owns a loop: the program calls PollEvents, steps its world, draws and
// calls SwapBuffers once per frame, from whatever drives its frames (a desktop loop, the
// browser's animation frame). PlatformInput.h turns the events into the engine's input, focus,
// pause and screen size.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace wg {

enum class PlatformEventKind {
    // The first pointer only (the mouse's left button, or the first finger); positions are
    // framebuffer pixels, origin lower-left, y up, as the engine's input takes them.
    PointerDown,
    PointerMove,
    PointerUp,
    // The platform took the pointer away (focus lost while pressed).
    PointerCancel,
    KeyDown,
    KeyUp,
    FocusGained,
    FocusLost,
    // Minimised or hidden (the game cannot be seen), and back.
    Paused,
    Resumed,
    // The user asked to close the window.
    QuitRequested,
    // The drawing surface changed size; size holds the new framebuffer size in pixels.
    FramebufferResized,
};

struct PlatformEvent {
    PlatformEventKind kind = PlatformEventKind::PointerMove;
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
    glm::ivec2 size{0};
};

struct WindowConfig {
    std::string title = "Wobblegrid";
    // Portrait size the window keeps when it fits; it is scaled down to fit the screen.
    glm::ivec2 preferredSize{1080, 1920};
    // Of the screen's usable height, the most the window takes at start.
    float screenFraction = 0.85f;
    bool resizable = true;
    bool vsync = true;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window and makes its GL context current. False with one line naming the cause
    // (no display, no GL ES 3.0 context, the window could not be made).
    virtual bool Open(const WindowConfig& config, std::string& error) = 0;
    // Appends what happened since the last call, oldest first; never waits.
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
    // Shows the frame just drawn (waits for vertical sync where the window asked for it).
    virtual void SwapBuffers() = 0;
    // Pixels of the drawing surface now.
    virtual glm::ivec2 FramebufferSize() const = 0;
    // Monotonic seconds since an arbitrary origin; only differences mean anything.
    virtual double Now() const = 0;
    // One word for logs: "desktop", "headless", "web".
    virtual std::string_view Name() const = 0;
};

// "Wobblegrid 0.1.0", the game's name and the build's version.
std::string VersionText();

} // namespace wg
