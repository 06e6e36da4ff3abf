/*
 * Opens one GLFW window with an OpenGL ES context and turns what GLFW reports into a queue of
 * PlatformEvents. Open has to succeed before events flow: it stores the object in the window's
 * user pointer, from which the static callbacks find it again. Callbacks append to _queue while
 * GLFW processes events, and PollEvents hands the queue to the caller and empties it. The mouse,
 * cursor and focus callbacks share _pointerDown, which keeps each press paired with one release or
 * cancel.
 */
#include "engine/desktop/DesktopPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The renderer brings its own GL header (engine/gl/GlApi.h); GLFW must not pull in another.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>


namespace wg {
namespace {

// GLFW reports errors through a callback; Open turns the last one into its line.
std::string& LastGlfwError() {
    // Keeps the last message until another error replaces it, so it has to be read right after the
    // call that failed.
    static std::string text;
    return text;
}

void OnGlfwError(int, const char* description) { LastGlfwError() = description ? description : "unknown error"; }

// The three ranges rely on KeyCode listing letters, digits and function keys in the same unbroken
// order as GLFW. GLFW_KEY_C lies 2 after GLFW_KEY_A, for instance, and so becomes KeyCode::A + 2.
// Reordering KeyCode would break this without a compile error. Keys without a mapping give None,
// which OnKey drops.
KeyCode MapKey(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - GLFW_KEY_F1));
    switch (key) {
    case GLFW_KEY_SPACE: return KeyCode::Space;
    case GLFW_KEY_ENTER: return KeyCode::Return;
    case GLFW_KEY_KP_ENTER: return KeyCode::Return;
    case GLFW_KEY_ESCAPE: return KeyCode::Escape;
    case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
    case GLFW_KEY_TAB: return KeyCode::Tab;
    case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
    case GLFW_KEY_UP: return KeyCode::UpArrow;
    case GLFW_KEY_DOWN: return KeyCode::DownArrow;
    case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
    default: return KeyCode::None;
    }
}

GLFWwindow* CreateWindow(glm::ivec2 size, const WindowConfig& config, int contextApi) {
    // Hints persist between window creations, so each attempt starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, contextApi);
    // This is a minimum: the driver may give a later compatible version, and Open checks what it
    // got.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    return glfwCreateWindow(size.x, size.y, config.title.c_str(), nullptr, nullptr);
}

} // namespace

// The window goes before glfwTerminate. Each step has its own condition because Open can fail
// before GLFW starts, or after it starts but before a window exists.
DesktopPlatform::~DesktopPlatform() {
    if (_window) glfwDestroyWindow(_window);
    if (_glfwStarted) glfwTerminate();
}

glm::ivec2 DesktopPlatform::FitToScreen(glm::ivec2 preferred, glm::ivec2 workArea, float fraction) {
    if (preferred.x <= 0 || preferred.y <= 0) return {360, 640};
    // Open passes a zero work area when there is no primary monitor; the preferred size is then
    // used unscaled.
    if (workArea.x <= 0 || workArea.y <= 0) return preferred;
    // The tighter axis decides, and the 1.0 keeps a small window from being enlarged. With
    // 1080x1920 preferred, a 1920x1080 work area and fraction 0.75, the height gives 0.75 * 1080 /
    // 1920 = 0.421875 and the width 1.33, so the result is 455x810.
    const double scale = std::min({1.0, static_cast<double>(fraction) * workArea.y / preferred.y,
                                   static_cast<double>(fraction) * workArea.x / preferred.x});
    // Rounding down stays within the allowed share, and the lower bound of 1 avoids a zero
    // dimension, which GLFW rejects.
    return {std::max(1, static_cast<int>(std::floor(preferred.x * scale))),
            std::max(1, static_cast<int>(std::floor(preferred.y * scale)))};
}

// With a 400x800 window on an 800x1600 framebuffer both factors are 2, so the cursor (100, 200)
// becomes (200, 1600 - 400) = (200, 1200). A window dimension of zero uses factor 1 instead of
// dividing by zero.
glm::vec2 DesktopPlatform::ToFramebuffer(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    const double sx = windowSize.x > 0 ? static_cast<double>(framebufferSize.x) / windowSize.x : 1.0;
    const double sy = windowSize.y > 0 ? static_cast<double>(framebufferSize.y) / windowSize.y : 1.0;
    return {static_cast<float>(cursor.x * sx), static_cast<float>(framebufferSize.y - cursor.y * sy)};
}

bool DesktopPlatform::Open(const WindowConfig& config, std::string& error) {
    // GLFW allows this before glfwInit, and it has to come first so that a failing glfwInit leaves
    // its message.
    glfwSetErrorCallback(OnGlfwError);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset; either display variable is enough to go on.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        error = "cannot open a window: no display ($DISPLAY is not set)";
        return false;
    }
    if (!glfwInit()) {
        error = "cannot open a window: " + LastGlfwError();
        return false;
    }
    // Set at once, so that the destructor shuts GLFW down even when a later step of Open fails.
    _glfwStarted = true;

    glm::ivec2 work{0};
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
        int x = 0, y = 0;
        glfwGetMonitorWorkarea(monitor, &x, &y, &work.x, &work.y);
    }
    const glm::ivec2 size = FitToScreen(config.preferredSize, work, config.screenFraction);

    // Mesa gives GL ES through GLX on X11; where the native API has none, EGL often does.
    _window = CreateWindow(size, config, GLFW_NATIVE_CONTEXT_API);
    if (!_window) {
        // Copied before the second attempt, whose own error would overwrite the text. If both
        // fail, the message gives the native API's reason.
        const std::string native = LastGlfwError();
        _window = CreateWindow(size, config, GLFW_EGL_CONTEXT_API);
        if (!_window) {
            error = "no OpenGL ES 3.0 context: " + native;
            return false;
        }
    }
    // glfwSwapInterval below acts on the current context, as do the GL calls that follow Open.
    glfwMakeContextCurrent(_window);
    const int major = glfwGetWindowAttrib(_window, GLFW_CONTEXT_VERSION_MAJOR);
    if (major < 3) {
        error = "no OpenGL ES 3.0 context: the driver gave version " + std::to_string(major);
        return false;
    }
    glfwSwapInterval(config.vsync ? 1 : 0);

    // GLFW keeps this raw address, so the object must stay in place as long as the window lives.
    glfwSetWindowUserPointer(_window, this);
    glfwSetCursorPosCallback(_window, OnCursor);
    glfwSetMouseButtonCallback(_window, OnMouseButton);
    glfwSetKeyCallback(_window, OnKey);
    glfwSetWindowFocusCallback(_window, OnFocus);
    glfwSetWindowIconifyCallback(_window, OnIconify);
    glfwSetWindowCloseCallback(_window, OnClose);
    glfwSetFramebufferSizeCallback(_window, OnFramebufferSize);
    return true;
}

// Events are appended in order of arrival; what `out` already holds is left alone.
void DesktopPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    if (!_window) return;
    glfwPollEvents();
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

void DesktopPlatform::SwapBuffers() {
    if (_window) glfwSwapBuffers(_window);
}

glm::ivec2 DesktopPlatform::FramebufferSize() const {
    glm::ivec2 size{0};
    if (_window) glfwGetFramebufferSize(_window, &size.x, &size.y);
    return size;
}

// Seconds since glfwInit.
double DesktopPlatform::Now() const { return glfwGetTime(); }

// Null when the window has no user pointer set, hence the check in the callbacks.
DesktopPlatform* DesktopPlatform::From(GLFWwindow* window) {
    return static_cast<DesktopPlatform*>(glfwGetWindowUserPointer(window));
}

// Both sizes are read anew for each event, so a resize or a change of scale takes effect with the
// next one.
glm::vec2 DesktopPlatform::CursorInFramebuffer(double x, double y) const {
    glm::ivec2 window{0};
    glfwGetWindowSize(_window, &window.x, &window.y);
    return ToFramebuffer({x, y}, window, FramebufferSize());
}

// For events that carry nothing but their kind.
void DesktopPlatform::Push(PlatformEventKind kind) {
    PlatformEvent e;
    e.kind = kind;
    _queue.push_back(e);
}

void DesktopPlatform::OnCursor(GLFWwindow* window, double x, double y) {
    DesktopPlatform* self = From(window);
    if (!self || !self->_pointerDown) return; // the game follows a pointer only while pressed
    PlatformEvent e;
    e.kind = PlatformEventKind::PointerMove;
    e.position = self->CursorInFramebuffer(x, y);
    self->_queue.push_back(e);
}

void DesktopPlatform::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    DesktopPlatform* self = From(window);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    // Drops a change that is no change. After OnFocus has cancelled a press, a late release finds
    // _pointerDown already false and sends no PointerUp.
    if ((action == GLFW_PRESS) == self->_pointerDown) return;
    // The button callback carries no position, so the cursor is asked for it.
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    PlatformEvent e;
    e.kind = action == GLFW_PRESS ? PlatformEventKind::PointerDown : PlatformEventKind::PointerUp;
    e.position = self->CursorInFramebuffer(x, y);
    self->_pointerDown = action == GLFW_PRESS;
    self->_queue.push_back(e);
}

void DesktopPlatform::OnKey(GLFWwindow* window, int key, int, int action, int) {
    DesktopPlatform* self = From(window);
    const KeyCode code = MapKey(key);
    // Auto-repeat is dropped, so a held key gives one KeyDown and later one KeyUp.
    if (!self || code == KeyCode::None || action == GLFW_REPEAT) return;
    PlatformEvent e;
    e.kind = action == GLFW_PRESS ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
    e.key = code;
    self->_queue.push_back(e);
}

void DesktopPlatform::OnFocus(GLFWwindow* window, int focused) {
    DesktopPlatform* self = From(window);
    if (!self) return;
    // A press in progress never gets its release once another window has the mouse.
    if (!focused && self->_pointerDown) {
        // Clearing the flag first stops further PointerMove events, and the cancel reaches the
        // queue ahead of FocusLost.
        self->_pointerDown = false;
        self->Push(PlatformEventKind::PointerCancel);
    }
    self->Push(focused ? PlatformEventKind::FocusGained : PlatformEventKind::FocusLost);
}

void DesktopPlatform::OnIconify(GLFWwindow* window, int iconified) {
    if (DesktopPlatform* self = From(window)) self->Push(iconified ? PlatformEventKind::Paused : PlatformEventKind::Resumed);
}

void DesktopPlatform::OnClose(GLFWwindow* window) {
    // The program decides when to close (it flushes saved progress first).
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    if (DesktopPlatform* self = From(window)) self->Push(PlatformEventKind::QuitRequested);
}

void DesktopPlatform::OnFramebufferSize(GLFWwindow* window, int width, int height) {
    DesktopPlatform* self = From(window);
    if (!self) return;
    PlatformEvent e;
    e.kind = PlatformEventKind::FramebufferResized;
    // GLFW gives this size in framebuffer pixels, the same unit as FramebufferSize.
    e.size = {width, height};
    self->_queue.push_back(e);
}

} // namespace wg
