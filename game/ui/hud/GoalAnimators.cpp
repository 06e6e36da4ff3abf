/*
 * Runs the scale pulse of the goal label and the two-step entrance of the goal panel, where
 * UpdateStartView places the panel and AnimateToGameView then moves and scales it in parallel.
 */
#include "game/ui/hud/GoalAnimators.h"

#include "engine/ui/RectTransform.h"

namespace wg {

void GoalLabelAnimator::ResetView() {
    if (!label) return;
    label->KillSequences();
    label->SetScale(1.0f);
}

void GoalLabelAnimator::AnimatePulse() {
    if (!label) return;
    label->KillSequences();
    label->SetScale(1.0f);
    label->Sequence({label->Scale(scale, duration).SetEase(ease), label->Scale(1.0f, duration).SetEase(ease)}).SetLoops(-1);
}

void GoalLabelAnimator::StopPulse() {
    if (!label) return;
    label->KillSequences();
    label->Sequence({label->Scale(1.0f, duration).SetEase(ease)});
}

void GoalPanelAnimator::UpdateStartView() {
    KillSequences();
    if (!showPoint) return;
    SetPosition(showPoint->transform().Position());
    SetScale(showPoint->transform().LocalScale());
}

void GoalPanelAnimator::AnimateToGameView(tween::Callback onFinish) {
    // Without a destination the arrival is reported at once, so a caller that waits for it still
    // goes on.
    if (!gamePoint) {
        if (onFinish) onFinish();
        return;
    }
    _onArrived = std::move(onFinish);
    // The callback leaves the member before it runs, so a callback that starts another flight can
    // store a new one without it being cleared afterwards.
    Sequence({Move(gamePoint->transform().Position(), showDuration).SetEase(showEase), OnFinish([this] {
                  tween::Callback arrived = std::move(_onArrived);
                  _onArrived = nullptr;
                  if (arrived) arrived();
              })});
    Sequence({Scale(1.0f, showDuration).SetEase(tween::Ease::InSine)});
}

} // namespace wg
