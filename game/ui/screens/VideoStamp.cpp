/*
 * Animates a background and a stamp in when a level ends, one class reacting to success and the
 * other to loss. Both are reset to invisible as showing starts and animated once it finishes.
 */
#include "game/ui/screens/VideoStamp.h"

#include "game/flow/GameEvents.h"

namespace wg {

void VideoStamp::Awake() {
    CanvasElement::Awake();
    // Must be read before OnStartShowing sets the fade to 0, as this is the value the animation
    // returns to.
    if (background) backgroundFade = background->GetFade();
}

void VideoStamp::OnStartShowing() {
    if (background) background->SetFade(0.0f);
    if (stamp) stamp->SetScale(0.0f);
}

void VideoStamp::OnFinishShowing() {
    if (background) background->Sequence({background->Fade(backgroundFade, 0.3f).SetEase(tween::Ease::InSine)});
    // The stamp starts at 0.2 s, overlapping the last 0.1 s of the background's fade, and lands at
    // 0.5 s.
    if (stamp) stamp->Sequence({stamp->Delay(0.2f), stamp->Scale(1.0f, 0.3f).SetEase(tween::Ease::OutBack)});
}

void VideoSuccess::Subscribe() {
    GameEvents::GameSucceed.Subscribe<&CanvasElement::Show>(this);
    GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::Hide>(this);
}

void VideoSuccess::Unsubscribe() {
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::Hide>(this);
}

void VideoLose::Subscribe() {
    GameEvents::GameLosed.Subscribe<&CanvasElement::Show>(this);
    GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::Hide>(this);
}

void VideoLose::Unsubscribe() {
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::Hide>(this);
}

} // namespace wg
