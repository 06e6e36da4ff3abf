/*
 * Slides the target between the button's centre and its resting offset; both directions share one
 * sequence id, so a quick release replaces the press.
 */
#include "game/ui/buttons/ButtonPress.h"

namespace wg {

void ButtonPress::AnimatePress() {
    KillSequence(PressSequenceID);
    if (target) Sequence({target->MoveAnchored({0.0f, 0.0f}, 0.1f)}).SetId(PressSequenceID);
}

void ButtonPress::AnimateUnpress() {
    KillSequence(PressSequenceID);
    if (target) Sequence({target->MoveAnchored(offset, 0.1f)}).SetId(PressSequenceID);
}

void ButtonPress::ResetButton() {
    if (!target) return;
    target->SetScale(1.0f);
    target->SetAnchoredPosition(offset);
}

} // namespace wg
