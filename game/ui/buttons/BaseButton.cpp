/*
 * Handles clicks, presses and the shared animations of a button, using the raycast flag of its own
 * image as the one switch for being clickable. Entrances and the scale-away turn that switch off,
 * run a sequence through ShowAnimationUtil and set it again in the closing callback. Enabling the
 * object kills whatever was running and restores a clickable button at its resting place.
 */
#include "game/ui/buttons/BaseButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace wg {

namespace {
ui::Graphic* GraphicOf(Base* base) { return base ? base->gameObject().GetComponent<ui::Graphic>() : nullptr; }
} // namespace

ui::Image* BaseButton::image() const { return gameObject().GetComponent<ui::Image>(); }

bool BaseButton::IsInteractable() const {
    const ui::Image* own = image();
    return own && own->raycastTarget;
}

void BaseButton::SetIsInteractable(bool interactable) {
    if (ui::Image* own = image()) own->raycastTarget = interactable;
}

void BaseButton::Awake() {
    SetIsInteractable(true);
    // The target's graphic gives up pointer hits so that they reach the button's own image.
    if (ui::Graphic* shown = GraphicOf(target)) shown->raycastTarget = false;
}

void BaseButton::OnEnable() {
    ResetButtonState();
    SetAnchoredPositionX(RestingX()); // undoes a shake cut short by a hide
}

void BaseButton::ResetButtonState() {
    KillSequences();
    // Comes after the kill because an entrance cut short may not reach the callback that would
    // make the button clickable again.
    SetIsInteractable(true);
    ResetButton();
}

float BaseButton::RestingX() {
    // Measured once and then kept, so a later call made in the middle of a shake does not take a
    // shifted x for the resting one.
    if (!shakeCachedValue) shakeCachedValue = GetAnchoredPositionX();
    return *shakeCachedValue;
}

void BaseButton::OnPointerClick(const ui::PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void BaseButton::OnPointerDown(const ui::PointerEventData&) {
    if (IsInteractable()) AnimatePress();
}

// Unlike the press, the release is not gated: a button that became unclickable while held down
// still gets its normal look back.
void BaseButton::OnPointerUp(const ui::PointerEventData&) { AnimateUnpress(); }

void BaseButton::Shake() {
    const float x0 = RestingX();
    KillSequence(ShakeSequenceID, tween::KillMode::JumpToEnd);
    // With a resting x of 100 the button goes to 80, 120, 80 and back to 100, in 0.3 seconds
    // altogether.
    Sequence({MoveAnchoredX(x0 - 20.0f, 0.05f).SetEase(tween::Ease::InSine),
              MoveAnchoredX(x0 + 20.0f, 0.1f).SetEase(tween::Ease::InSine),
              MoveAnchoredX(x0 - 20.0f, 0.1f).SetEase(tween::Ease::InSine),
              MoveAnchoredX(x0, 0.05f).SetEase(tween::Ease::InSine)})
        .SetId(ShakeSequenceID);
}

void BaseButton::Pulse(float scale, float scaleTime) {
    KillSequence(PulsingSequenceID);
    if (!target) return;
    // A pulse killed half-way leaves the target at some scale in between, so the new one starts
    // from 1.
    target->SetScale(1.0f);
    Sequence({target->Scale(scale, scaleTime).SetEase(tween::Ease::InOutSine),
              target->Scale(1.0f, scaleTime).SetEase(tween::Ease::InOutSine)})
        .SetId(PulsingSequenceID)
        .SetLoops(-1);
}

void BaseButton::StopPulse() {
    KillSequence(PulsingSequenceID);
    if (target) target->SetScale(1.0f);
}

void BaseButton::ShowAnimationUtil(SequencePart tween, float delay, bool clickableAtEnd, tween::Callback onFinish) {
    // The callback waits in the button: a tween callback has no room for another one.
    _onShowFinished = std::move(onFinish);
    // A delay of 0.2 and a tween of 0.5 seconds bring the callback after 0.7 seconds.
    Sequence({Delay(delay), tween, OnFinish([this, clickableAtEnd] {
                  SetIsInteractable(clickableAtEnd);
                  // Moved out and the member emptied before the call, so that a callback which
                  // starts another entrance can store its own without losing it.
                  tween::Callback finished = std::move(_onShowFinished);
                  _onShowFinished = nullptr;
                  if (finished) finished();
              })});
}

// Without a target there is nothing to animate, but the entrance still takes its time and ends
// clickable: a missing graphic never leaves the button dead.
void BaseButton::AnimateFadeShow(float delay, float showTime) {
    KillSequences();
    SetIsInteractable(false);
    if (!target) {
        ShowAnimationUtil(Delay(showTime), delay, true, nullptr);
        return;
    }
    target->SetFade(0.0f);
    ShowAnimationUtil(target->Fade(1.0f, showTime).SetEase(tween::Ease::InSine), delay, true, nullptr);
}

void BaseButton::AnimateScaleShow(float delay, float showTime, tween::Ease ease, tween::Callback onFinish) {
    KillSequences();
    SetIsInteractable(false);
    if (!target) {
        ShowAnimationUtil(Delay(showTime), delay, true, std::move(onFinish));
        return;
    }
    target->SetScale(0.0f);
    ShowAnimationUtil(target->Scale(1.0f, showTime).SetEase(ease), delay, true, std::move(onFinish));
}

void BaseButton::AnimateScaleHide(float delay, float showTime, tween::Ease ease) {
    KillSequences();
    SetIsInteractable(false);
    // Without a target the button is unclickable at once and no sequence is started.
    if (!target) return;
    target->SetScale(1.0f);
    ShowAnimationUtil(target->Scale(0.0f, showTime).SetEase(ease), delay, false, nullptr);
}

} // namespace wg
