#pragma once
// The input component over a screen area (an interface graphic on the canvas) that receives the
// event system's pointer callbacks.
//
// It follows the pointer of the first press on it until that pointer lifts and ignores other
// fingers meanwhile; FingerCount still counts every finger down on the area, for gestures.
// Drag deltas of the followed pointer add up per axis; reading an axis returns the sum times
// that axis's sensitivity and starts the sum again from 0, so a steady drag moves by its full
// distance. Press and release both clear the sums; each drag callback is reported once.
//
// The event system and this component both run in the input phase, in creation order. Callbacks
// that arrive after this component has published in a frame, but before the input manager has
// read, are merged into that frame's readings, so the order between them does not matter.
#include <glm/glm.hpp>

#include "engine/ui/PointerHandlers.h"
#include "game/framework/SmartInput.h"

namespace wg {

class Touchpad : public SmartInput,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IDragHandler {
    WG_COMPONENT(Touchpad)

public:
    Touchpad() = default;
    // A copy keeps the sensitivities only; it has no press.
    Touchpad(const Touchpad& other)
        : SmartInput(other), horizontalSensitivity(other.horizontalSensitivity),
          verticalSensitivity(other.verticalSensitivity) {}

    float horizontalSensitivity = 1.0f;
    float verticalSensitivity = 1.0f;

    bool IsPointerDown() override { return isPointerDown; }
    bool IsDraging() override;
    float GetHorizontal() override;
    float GetVertical() override;
    glm::vec2 GetPointerPosition() override { return _position; }

    // Fingers down on the area now, the followed one included.
    int FingerCount() const { return _fingerCount; }
    // The followed pointer, or -1 when there is no press.
    int FollowedPointerId() const { return _pointerId; }

    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;
    void OnDrag(const ui::PointerEventData& eventData) override;

protected:
    void Update() override;
    // The manager sees the release at once, without waiting for a frame of this component.
    void OnDisable() override;

private:
    static constexpr int kNoPointer = -1;
    void PublishLateCallback();

    bool isPointerDown = false;
    bool isDraging = false;
    glm::vec2 _dragSum{0.0f};
    glm::vec2 _position{0.0f};
    int _pointerId = kNoPointer;
    int _fingerCount = 0;
    int64_t _publishedFrame = -1;
};

} // namespace wg
