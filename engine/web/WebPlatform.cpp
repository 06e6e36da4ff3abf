/*
 * Turns the browser's callbacks on a canvas and its window into queued platform events, and owns
 * the WebGL2 context behind that canvas. Open makes the context first and then registers the
 * callbacks with this object as their user data, so the object must stay at its address until the
 * destructor removes them. The handlers append input, focus and visibility changes to _queue, and
 * PollEvents hands the queue to the program; only onHidden calls out at once. Pointer positions
 * depend on the sizes CheckSize last measured, so it runs at every poll.
 */
#include "engine/web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/TextFormat.h"
#include <emscripten/html5.h>

namespace wg {
namespace {

// The enum arithmetic needs KeyCode's letters, digits and function keys to be consecutive: "KeyC"
// gives A + 2 and "Digit7" gives Alpha0 + 7. Other codes are looked up in the table, and an
// unknown one gives None, which OnKey drops.
KeyCode MapCode(const char* code) {
    const size_t n = std::strlen(code);
    if (n == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (n == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    // "F5" parses to 5 and gives F1 + 4. "Fn" (atoi gives 0) and "F13" fail the range test and
    // fall through to the table.
    if (code[0] == 'F' && n >= 2 && n <= 3) {
        const int f = std::atoi(code + 1);
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    static const struct {
        const char* code;
        KeyCode key;
    } kNamed[] = {
        {"Space", KeyCode::Space},          {"Enter", KeyCode::Return},           {"NumpadEnter", KeyCode::Return},
        {"Escape", KeyCode::Escape},        {"Backspace", KeyCode::Backspace},    {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::LeftArrow},  {"ArrowRight", KeyCode::RightArrow},  {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},  {"ShiftLeft", KeyCode::LeftShift},    {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl},
    };
    for (const auto& k : kNamed)
        if (std::strcmp(code, k.code) == 0) return k.key;
    return KeyCode::None;
}

WebPlatform* Self(void* userData) { return static_cast<WebPlatform*>(userData); }

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* self) {
    Self(self)->OnTouch(type, e);
    return EM_TRUE; // no scroll, zoom or mouse emulation under the finger
}
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* self) {
    Self(self)->OnMouse(type, e);
    return EM_FALSE;
}
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* self) {
    Self(self)->OnKey(type, e);
    return EM_FALSE; // the browser's own keys (reload, developer tools) keep working
}
// Serves both focus and blur, so the event type tells which one came.
EM_BOOL FocusCallback(int type, const EmscriptenFocusEvent*, void* self) {
    Self(self)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}
EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    Self(self)->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}
EM_BOOL ContextCallback(int type, const void*, void* self) {
    Self(self)->OnContext(type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST);
    return EM_TRUE; // lets the browser restore the context
}

} // namespace

// The callbacks hold a raw pointer to this object, so they must go before it does. A null callback
// removes the handler for that target and event; a callback added in Open needs its removal here.
WebPlatform::~WebPlatform() {
    const char* c = _canvas.c_str();
    emscripten_set_touchstart_callback(c, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, true, nullptr);
    emscripten_set_touchend_callback(c, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(c, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(c, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
    emscripten_set_webglcontextlost_callback(c, nullptr, true, nullptr);
    emscripten_set_webglcontextrestored_callback(c, nullptr, true, nullptr);
    // The handle is 0 before Open and not positive after a failed one, so there is nothing to
    // destroy then.
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

// A failed context returns before any callback is registered, so no browser event can reach a
// platform that did not open.
bool WebPlatform::Open(const WindowConfig&, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas keeps the alpha the program writes from blending the page's background into
    // the picture.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    _context = emscripten_webgl_create_context(_canvas.c_str(), &attributes);
    if (_context <= 0) {
        error = TextFormat::Concat("this browser gives no WebGL2 context on ", _canvas);
        return false;
    }
    emscripten_webgl_make_context_current(_context);

    const char* c = _canvas.c_str();
    emscripten_set_touchstart_callback(c, this, true, TouchCallback);
    emscripten_set_touchmove_callback(c, this, true, TouchCallback);
    emscripten_set_touchend_callback(c, this, true, TouchCallback);
    emscripten_set_touchcancel_callback(c, this, true, TouchCallback);
    emscripten_set_mousedown_callback(c, this, true, MouseCallback);
    emscripten_set_mousemove_callback(c, this, true, MouseCallback);
    emscripten_set_mouseup_callback(c, this, true, MouseCallback);
    // A canvas gets key events only while it has the focus, so keys are heard on the window.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, KeyCallback);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, FocusCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, FocusCallback);
    emscripten_set_visibilitychange_callback(this, true, VisibilityCallback);
    emscripten_set_webglcontextlost_callback(c, this, true, ContextCallback);
    emscripten_set_webglcontextrestored_callback(c, this, true, ContextCallback);

    EmscriptenVisibilityChangeEvent visibility;
    // The browser reports visibility only when it changes, so a page opened in a background tab is
    // noted here. Otherwise OnVisibility would take its first showing for no change and push no
    // Resumed.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) _hidden = visibility.hidden != 0;
    CheckSize();
    _queue.clear(); // the first size is the program's to read, not an event
    return true;
}

double WebPlatform::Now() const { return emscripten_get_now() / 1000.0; }

// Rounds the CSS size times the ratio to whole pixels: a 400 x 300 box at ratio 2.625 gives 1050 x
// 788, and a ratio of 4 counts as 3. A collapsed box still gives 1 x 1, and a failed measurement
// leaves the last sizes standing.
void WebPlatform::CheckSize() {
    double w = 0.0, h = 0.0;
    if (emscripten_get_element_css_size(_canvas.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const glm::ivec2 size{std::max(1, static_cast<int>(std::lround(w * ratio))),
                          std::max(1, static_cast<int>(std::lround(h * ratio)))};
    // Stored before the early return because the CSS box can change while the pixel size does not:
    // 800 wide at ratio 1 and 400 wide at ratio 2 are both 800 pixels, but ToFramebuffer needs a
    // different scale.
    _cssSize = {w, h};
    if (size == _size) return;
    _size = size;
    // Setting a canvas's size clears it, so this is done only on a real change.
    emscripten_set_canvas_element_size(_canvas.c_str(), size.x, size.y);
    PlatformEvent e;
    e.kind = PlatformEventKind::FramebufferResized;
    e.size = size;
    _queue.push_back(e);
}

// Appends to out and leaves what it already holds. A resize found here arrives in this same poll,
// after the input queued before it.
void WebPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    CheckSize();
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

// Scales to pixels and flips y, since CSS counts from the top and the result from the bottom. With
// a 400 x 300 box and 800 x 600 pixels, (100, 50) becomes (200, 500). An unmeasured or collapsed
// side scales by 1 instead of dividing by zero.
glm::vec2 WebPlatform::ToFramebuffer(double cssX, double cssY) const {
    const double sx = _cssSize.x > 0.0 ? _size.x / _cssSize.x : 1.0;
    const double sy = _cssSize.y > 0.0 ? _size.y / _cssSize.y : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(_size.y - cssY * sy)};
}

void WebPlatform::Push(PlatformEventKind kind) {
    PlatformEvent e;
    e.kind = kind;
    _queue.push_back(e);
}

void WebPlatform::OnTouch(int eventType, const void* touchEvent) {
    const auto* e = static_cast<const EmscriptenTouchEvent*>(touchEvent);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that stayed as they were; without this test, lifting one
        // finger would end the others too.
        if (!t.isChanged) continue;
        const int id = static_cast<int>(t.identifier);
        const glm::vec2 p = ToFramebuffer(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: _touch.Start(id, p, _queue); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: _touch.Move(id, p, _queue); break;
        case EMSCRIPTEN_EVENT_TOUCHEND: _touch.End(id, p, false, _queue); break;
        // Touchcancel is the one other type registered, and it ends the finger with the cancelled
        // flag set.
        default: _touch.End(id, p, true, _queue); break;
        }
    }
}

// _mouseDown pairs each queued press with one release or cancel, and moves are queued only in
// between, so hovering gives no events.
void WebPlatform::OnMouse(int eventType, const void* mouseEvent) {
    const auto* e = static_cast<const EmscriptenMouseEvent*>(mouseEvent);
    const glm::vec2 p = ToFramebuffer(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    PlatformEvent out;
    out.position = p;
    if (eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Button 0 is the left one. A press is refused while a finger is down, so that mouse and
        // touch do not drive the pointer together.
        if (e->button != 0 || _mouseDown || _touch.FingersDown() > 0) return;
        _mouseDown = true;
        out.kind = PlatformEventKind::PointerDown;
    } else if (eventType == EMSCRIPTEN_EVENT_MOUSEUP) {
        // Drops the release of a press that was refused, or that a focus loss has already
        // cancelled.
        if (e->button != 0 || !_mouseDown) return;
        _mouseDown = false;
        out.kind = PlatformEventKind::PointerUp;
    } else {
        if (!_mouseDown) return;
        out.kind = PlatformEventKind::PointerMove;
    }
    _queue.push_back(out);
}

void WebPlatform::OnKey(int eventType, const void* keyEvent) {
    const auto* e = static_cast<const EmscriptenKeyboardEvent*>(keyEvent);
    // Auto-repeat is dropped, so holding a key gives a single KeyDown.
    if (e->repeat) return;
    const KeyCode key = MapCode(e->code);
    if (key == KeyCode::None) return;
    PlatformEvent out;
    out.kind = eventType == EMSCRIPTEN_EVENT_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
    out.key = key;
    _queue.push_back(out);
}

// Both blur and hiding the page lead here, and the first test makes FocusLost come once for the
// two. Presses in progress are cancelled before it is queued, because their release may happen
// where the page cannot see it.
void WebPlatform::OnFocus(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    if (!focused) {
        if (_mouseDown) Push(PlatformEventKind::PointerCancel);
        _mouseDown = false;
        _touch.CancelAll(_queue);
    }
    Push(focused ? PlatformEventKind::FocusGained : PlatformEventKind::FocusLost);
}

void WebPlatform::OnVisibility(bool hidden) {
    if (hidden == _hidden) return;
    _hidden = hidden;
    // A hidden page may never come back (the tab is closed): focus lost and paused let the game
    // pause and save now.
    if (hidden) {
        OnFocus(false);
        Push(PlatformEventKind::Paused);
        // Runs last, so that a poll made inside it already finds FocusLost and Paused in the
        // queue.
        if (onHidden) onHidden();
    } else {
        // The reverse of the order on hiding: Resumed comes before FocusGained.
        Push(PlatformEventKind::Resumed);
        OnFocus(true);
    }
}

void WebPlatform::OnContext(bool lost) {
    if (lost == _contextLost) return;
    _contextLost = lost;
    if (!lost) {
        // The context keeps its handle through loss and restore, so the same one is made current
        // again before the new generation tells the program to rebuild.
        emscripten_webgl_make_context_current(_context);
        ++_contextGeneration;
    }
}

} // namespace wg
