/*
 * Plays the pop-up as one sequence; the old one is stopped first, so its ending cannot deactivate
 * the new pop-up.
 */
#include "game/presentation/AnimatableText.h"

namespace wg {

void AnimatableText::AnimateShow() {
    Activate();
    KillSequences(tween::KillMode::Stop);
    SetScale(0.0f);
    Sequence({Scale(1.0f, showTime).SetEase(showEase), Delay(delay), Scale(0.0f, hideTime).SetEase(hideEase),
              OnFinish([this] { Deactivate(); })});
}

} // namespace wg
