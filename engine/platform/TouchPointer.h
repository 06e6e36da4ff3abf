#pragma once
// Turns a touch screen's fingers into the platform's one pointer, the way a phone player expects:
// the first finger down drives the pointer until it lifts (other fingers meanwhile do nothing,
// and none takes over); three fingers on the screen at once cancel the pointer and press the
// developer key (D, as on desktop) once per three-finger touch.
#include <vector>

#include "engine/platform/Platform.h"

namespace wg {

class TouchPointer {
public:
    static constexpr int kDeveloperFingers = 3;
    static constexpr KeyCode kDeveloperKey = KeyCode::D;

    // Positions are framebuffer pixels, origin lower-left.
    void Start(int id, glm::vec2 position, std::vector<PlatformEvent>& out);
    void Move(int id, glm::vec2 position, std::vector<PlatformEvent>& out);
    // `cancelled`: the browser took the touch away (it is not a release where the finger was).
    void End(int id, glm::vec2 position, bool cancelled, std::vector<PlatformEvent>& out);
    // Everything lifted at once (the page was hidden mid-touch).
    void CancelAll(std::vector<PlatformEvent>& out);

    int FingersDown() const { return static_cast<int>(_fingers.size()); }

private:
    bool IsDown(int id) const;

    std::vector<int> _fingers;
    int _pointerFinger = -1;
    bool _pointerDown = false;
    bool _gestureFired = false;
};

} // namespace wg
