#pragma once
// The goal panel's entrance (from a presentation spot in the middle of the screen to its place
// above the board) and the goal label's pulse while the level waits for the first touch.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class RectTransform;
}

class GoalLabelAnimator : public Base {
    WG_COMPONENT(GoalLabelAnimator)

public:
    GoalLabelAnimator() = default;
    GoalLabelAnimator(const GoalLabelAnimator& other) = default;

    Base* label = nullptr;
    float scale = 1.1f;
    float duration = 0.5f; // one half of a pulse
    tween::Ease ease = tween::Ease::InOutSine;

    void ResetView();
    void AnimatePulse();
    // Eases the label back to 1 from wherever the pulse left it.
    void StopPulse();
};

class GoalPanelAnimator : public Base {
    WG_COMPONENT(GoalPanelAnimator)

public:
    GoalPanelAnimator() = default;
    GoalPanelAnimator(const GoalPanelAnimator& other)
        : Base(other), showPoint(other.showPoint), gamePoint(other.gamePoint), showDuration(other.showDuration),
          showEase(other.showEase) {}

    ui::RectTransform* showPoint = nullptr;
    ui::RectTransform* gamePoint = nullptr;
    float showDuration = 0.4f;
    tween::Ease showEase = tween::Ease::InOutSine;

    // At the presentation spot, at its scale.
    void UpdateStartView();
    void AnimateToGameView(tween::Callback onFinish = nullptr);

private:
    tween::Callback _onArrived;
};

} // namespace wg
