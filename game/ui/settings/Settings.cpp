#include "game/ui/settings/Settings.h"

#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/buttons/BaseButton.h"

namespace wg {

void Settings::Awake() {
    CanvasElement::Awake();
    if (gearButton) gearButton->onClick.Subscribe<&Settings::Click_OpenSettings>(this);
}

void Settings::Subscribe() {
    GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::Show>(this);
    GameEvents::GameSucceed.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::Hide>(this);
    GlobalEvents::SettingsPopUpHidden.Subscribe<&Settings::OnSettingsPopUpHidden>(this);
}

void Settings::Unsubscribe() {
    GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::Hide>(this);
    GlobalEvents::SettingsPopUpHidden.Unsubscribe<&Settings::OnSettingsPopUpHidden>(this);
}

void Settings::OnSettingsPopUpHidden() {
    if (!isFolded && IsShown()) Fold();
}

void Settings::OnStartShowing() {
    isFolded = true;
    if (holder) holder->SetRectHeight(holderFoldHeight);
    if (settingsButton) settingsButton->SetLocalRotationZ(0.0f);
    for (Base* button : buttons)
        if (button) button->SetScale(0.0f);
}

void Settings::Click_OpenSettings() {
    if (isFolded)
        Unfold();
    else
        Fold();
    GlobalEvents::RequestClickSound.Call();
    if (opensPopUp && !isFolded) GlobalEvents::RequestSettingsPopUp.Call();
}

void Settings::Unfold() {
    isFolded = false;
    if (holder) {
        holder->KillSequences();
        holder->Sequence({holder->DoRectHeight(holderUnfoldHeight, FoldTime).SetEase(tween::Ease::InSine)});
    }
    if (settingsButton) {
        settingsButton->KillSequences();
        settingsButton->Sequence({settingsButton->RotateLocalZ(180.0f, FoldTime).SetEase(tween::Ease::InSine)});
    }
    const std::size_t n = buttons.size();
    if (n == 0) return;
    const float step = FoldTime / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        Base* button = buttons[i];
        if (!button) continue;
        button->KillSequences();
        button->Sequence({button->Delay(step * static_cast<float>(i)),
                          button->Scale(1.0f, step).SetEase(tween::Ease::OutBack)});
    }
}

void Settings::Fold() {
    isFolded = true;
    if (holder) {
        holder->KillSequences();
        holder->Sequence({holder->DoRectHeight(holderFoldHeight, FoldTime).SetEase(tween::Ease::InSine)});
    }
    if (settingsButton) {
        settingsButton->KillSequences();
        settingsButton->Sequence({settingsButton->RotateLocalZ(0.0f, FoldTime).SetEase(tween::Ease::InSine)});
    }
    const std::size_t n = buttons.size();
    if (n == 0) return;
    const float step = FoldTime / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        Base* button = buttons[i];
        if (!button) continue;
        button->KillSequences();
        button->Sequence({button->Delay(step * static_cast<float>(n - 1 - i)),
                          button->Scale(0.0f, step).SetEase(tween::Ease::InBack)});
    }
}

} // namespace wg
