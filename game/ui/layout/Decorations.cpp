/*
 * Restarts entrance animations on every enable, repeats a shine, and moves a label whenever the
 * text it follows changes.
 */
#include "game/ui/layout/Decorations.h"

#include "engine/ui/Text.h"

namespace wg {

void AnchoredAnimationWhenEnabled::OnEnable() {
    SetAnchoredPosition(fromPosition);
    // The delay is part of the sequence, so a looping animation includes it.
    auto sequence = Sequence({Delay(delay), MoveAnchored(toPosition, duration).SetEase(ease)});
    if (isLoop) sequence.SetLoops(-1, loopType);
}

void ScaleAnimationWhenEnabled::OnEnable() {
    SetScale(fromScale);
    auto sequence = Sequence({Delay(delay), Scale(toScale, duration).SetEase(ease)});
    if (isLoop) sequence.SetLoops(-1, loopType);
}

void Blick::OnEnable() {
    SetAnchoredPositionX(fromX);
    DelaySequence(startDelay, [this] { Sweep(); });
}

void Blick::Sweep() {
    SetAnchoredPositionX(fromX);
    // Each sweep starts the next from its finish. With the default values a new one begins every
    // 0.5 + 1.0 = 1.5 seconds.
    Sequence({MoveAnchoredX(toX, time), Delay(delay), OnFinish([this] { Sweep(); })});
}

void AlignToText::OnEnable() { Realign(); }

void AlignToText::LateUpdate() {
    if (text && text->text != _alignedTo) Realign();
}

void AlignToText::Realign() {
    if (!text) return;
    _alignedTo = text->text;
    // A text 100 wide with offset 10 gives x = 60 on the right and -60 on the left.
    const float x = text->PreferredWidth() / 2.0f + offset;
    SetAnchoredPositionX(align == Align::right ? x : -x);
}

} // namespace wg
