/*
 * Each opening restarts both tweens from an invisible background and a window of zero scale, then
 * announces itself. Hiding is announced as it starts, whether the close button or a reset caused
 * it.
 */
#include "game/ui/settings/SettingsPopUp.h"

#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/buttons/BaseButton.h"

namespace wg {

void SettingsPopUp::Awake() {
    CanvasElement::Awake();
    // Read before AnimateBackground writes 0 over it; this value is the target of each later fade.
    if (background) backgroundFade = background->GetFade();
    if (closeButton) closeButton->onClick.Subscribe<&SettingsPopUp::Click_Close>(this);
}

void SettingsPopUp::Subscribe() {
    GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::Hide>(this);
    GlobalEvents::RequestSettingsPopUp.Subscribe<&CanvasElement::Show>(this);
}

void SettingsPopUp::Unsubscribe() {
    GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::Hide>(this);
    GlobalEvents::RequestSettingsPopUp.Unsubscribe<&CanvasElement::Show>(this);
}

void SettingsPopUp::OnStartShowing() {
    AnimateBackground();
    AnimatePopUp();
    GlobalEvents::SettingsPopUpShown.Call();
}

// Settings listens to this event and folds its strip in answer.
void SettingsPopUp::OnStartHiding() { GlobalEvents::SettingsPopUpHidden.Call(); }

void SettingsPopUp::AnimateBackground() {
    if (!background) return;
    // An unfinished fade from an earlier opening must end first, or it could write over the zero
    // set next.
    background->KillSequences();
    background->SetFade(0.0f);
    background->Sequence({background->Fade(backgroundFade, 0.25f).SetEase(tween::Ease::InSine)});
}

void SettingsPopUp::AnimatePopUp() {
    if (!holder) return;
    holder->KillSequences();
    holder->SetScale(0.0f);
    holder->Sequence({holder->Scale(1.0f, 0.3f).SetEase(tween::Ease::OutBack)});
}

void SettingsPopUp::Click_Close() {
    Hide();
    GlobalEvents::RequestRigidVibration.Call();
    GlobalEvents::RequestClickSound.Call();
}

} // namespace wg
