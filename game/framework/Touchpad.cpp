/*
 * Collects pointer callbacks into pending state that the getters hand over, with the drag flag and
 * the axis sums cleared as they are read. Update publishes that state and stamps the frame; a
 * callback arriving after the stamp may publish a second time, merging with the first because the
 * getters have already emptied what was sent.
 */
#include "game/framework/Touchpad.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/framework/InputManager.h"

namespace wg {

bool Touchpad::IsDraging() {
    const bool was = isDraging;
    isDraging = false;
    return was;
}

float Touchpad::GetHorizontal() {
    const float amount = _dragSum.x * horizontalSensitivity;
    _dragSum.x = 0.0f;
    return amount;
}

float Touchpad::GetVertical() {
    const float amount = _dragSum.y * verticalSensitivity;
    _dragSum.y = 0.0f;
    return amount;
}

void Touchpad::OnPointerDown(const ui::PointerEventData& eventData) {
    // Counted before the check for a followed pointer, so a second finger makes the count 2 while
    // the first stays followed.
    ++_fingerCount;
    if (_pointerId != kNoPointer) return;
    _pointerId = eventData.pointerId;
    isPointerDown = true;
    _dragSum = glm::vec2(0.0f);
    _position = eventData.position;
    PublishLateCallback();
}

void Touchpad::OnPointerUp(const ui::PointerEventData& eventData) {
    // OnDisable sets the count to 0, so a lift that arrives afterwards must not take it to -1.
    if (_fingerCount > 0) --_fingerCount;
    if (eventData.pointerId != _pointerId) return;
    _pointerId = kNoPointer;
    isPointerDown = false;
    _dragSum = glm::vec2(0.0f);
    _position = eventData.position;
    PublishLateCallback();
}

void Touchpad::OnDrag(const ui::PointerEventData& eventData) {
    if (eventData.pointerId != _pointerId) return;
    isDraging = true;
    _dragSum += eventData.delta;
    _position = eventData.position;
    PublishLateCallback();
}

void Touchpad::Update() {
    UpdateInputManagerFields();
    _publishedFrame = gameObject().GetWorld().Time().frameCount;
}

void Touchpad::PublishLateCallback() {
    const int64_t frame = gameObject().GetWorld().Time().frameCount;
    // Without this frame's stamp, Update has yet to run and will publish; once the input manager
    // has updated, the change waits for the next frame's Update.
    if (_publishedFrame != frame || InputManager::LastUpdateFrame() == frame) return; // the next Update publishes
    // Keep what this frame's Update already handed over and add what came since.
    const bool dragged = InputManager::IsDraging();
    // Read before publishing, which overwrites it: with 3 already published and 2 collected since,
    // the setter alone would leave 2, while the sum gives 5.
    const float horizontal = InputManager::GetHorizontal();
    const float vertical = InputManager::GetVertical();
    UpdateInputManagerFields();
    InputManager::SetIsDraging(dragged || InputManager::IsDraging());
    InputManager::SetHorizontal(horizontal + InputManager::GetHorizontal());
    InputManager::SetVertical(vertical + InputManager::GetVertical());
}

void Touchpad::OnDisable() {
    isPointerDown = false;
    isDraging = false;
    _dragSum = glm::vec2(0.0f);
    _pointerId = kNoPointer;
    // The event system will not tell a disabled handler about the fingers still down.
    _fingerCount = 0;
    // Runs after the clearing, so it publishes no press, no drag and zero axes; the last position
    // is kept.
    UpdateInputManagerFields();
}

} // namespace wg
