/*
 * Tracks which fingers are down and appends the matching pointer and key events to the caller's
 * list. A pointer begins only when a finger lands on an empty screen, and it ends by a lift, a
 * cancel or the three-finger gesture. The gesture flag then blocks new pointers and repeat
 * gestures until the last finger is up.
 */
#include "engine/platform/TouchPointer.h"

#include <algorithm>

namespace wg {
namespace {
PlatformEvent At(PlatformEventKind kind, glm::vec2 position) {
    PlatformEvent e;
    e.kind = kind;
    e.position = position;
    return e;
}
PlatformEvent Key(PlatformEventKind kind, KeyCode key) {
    PlatformEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}
} // namespace

bool TouchPointer::IsDown(int id) const { return std::find(_fingers.begin(), _fingers.end(), id) != _fingers.end(); }

void TouchPointer::Start(int id, glm::vec2 position, std::vector<PlatformEvent>& out) {
    // A repeated start for a finger already down must not count twice towards the gesture.
    if (IsDown(id)) return;
    _fingers.push_back(id);
    // Size 1 after the push means the screen was empty. If fingers 1 and 2 are down and 1 lifts, a
    // new finger 3 makes the size 2, so no pointer starts.
    if (_fingers.size() == 1 && !_gestureFired) {
        _pointerFinger = id;
        _pointerDown = true;
        out.push_back(At(PlatformEventKind::PointerDown, position));
    }
    if (static_cast<int>(_fingers.size()) >= kDeveloperFingers && !_gestureFired) {
        _gestureFired = true;
        // The cancel goes out before the key, so the press that began with the first finger never
        // ends as a release.
        if (_pointerDown) out.push_back(At(PlatformEventKind::PointerCancel, position));
        _pointerDown = false;
        out.push_back(Key(PlatformEventKind::KeyDown, kDeveloperKey));
        out.push_back(Key(PlatformEventKind::KeyUp, kDeveloperKey));
    }
}

void TouchPointer::Move(int id, glm::vec2 position, std::vector<PlatformEvent>& out) {
    if (_pointerDown && id == _pointerFinger) out.push_back(At(PlatformEventKind::PointerMove, position));
}

void TouchPointer::End(int id, glm::vec2 position, bool cancelled, std::vector<PlatformEvent>& out) {
    const auto it = std::find(_fingers.begin(), _fingers.end(), id);
    if (it == _fingers.end()) return;
    _fingers.erase(it);
    if (_pointerDown && id == _pointerFinger) {
        out.push_back(At(cancelled ? PlatformEventKind::PointerCancel : PlatformEventKind::PointerUp, position));
        _pointerDown = false;
    }
    if (id == _pointerFinger) _pointerFinger = -1;
    // A new touch starts once every finger of a gesture has lifted.
    if (_fingers.empty()) _gestureFired = false;
}

void TouchPointer::CancelAll(std::vector<PlatformEvent>& out) {
    if (_pointerDown) out.push_back(At(PlatformEventKind::PointerCancel, {}));
    _fingers.clear();
    _pointerFinger = -1;
    _pointerDown = false;
    _gestureFired = false;
}

} // namespace wg
