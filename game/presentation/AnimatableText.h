#pragma once
// Pops a text up and away again (the in-game combo text): scale 0 to 1, a pause, back to 0, then
// the object goes inactive. A new pop-up restarts from scale 0.
#include "engine/tween/Ease.h"
#include "game/ui/Base.h"

namespace wg {

class AnimatableText : public Base {
    WG_COMPONENT(AnimatableText)

public:
    AnimatableText() = default;
    AnimatableText(const AnimatableText& other) = default;

    float showTime = 0.25f;
    tween::Ease showEase = tween::Ease::OutBack;
    float delay = 0.5f;
    float hideTime = 0.2f;
    tween::Ease hideEase = tween::Ease::InBack;

    void AnimateShow();
    void Hide() { Deactivate(); }
    bool IsAnimating() const { return IsAnySequenceRunning(); }
};

} // namespace wg
