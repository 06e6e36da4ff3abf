/*
 * Game events show and hide the gear, while taps and the closing pop-up drive the fold. Fold and
 * Unfold share one Animate, which records the new state first and then starts tweens on the strip,
 * the gear and the switches. Showing sets the folded pose directly, without tweens.
 */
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
    // The pop-up reports hiding on a reset too, so a strip that is already folded or a hidden gear
    // is left alone.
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
    // The test follows the toggle, so isFolded is already the new state and only an unfolding tap
    // asks for the pop-up.
    if (opensPopUp && !isFolded) GlobalEvents::RequestSettingsPopUp.Call();
}

void Settings::Unfold() { Animate(Motion::Unfold); }

void Settings::Fold() { Animate(Motion::Fold); }

void Settings::Animate(Motion motion) {
    const bool unfold = motion == Motion::Unfold;
    // Changed before the tweens end, so a tap in mid-motion reverses the direction.
    isFolded = !unfold;
    const tween::Ease strip = tween::Ease::InSine;
    if (holder) {
        // Ends a motion still under way, which would otherwise compete with the new one for the
        // same height.
        holder->KillSequences();
        holder->Sequence({holder->DoRectHeight(unfold ? holderUnfoldHeight : holderFoldHeight, FoldTime).SetEase(strip)});
    }
    if (settingsButton) {
        settingsButton->KillSequences();
        settingsButton->Sequence({settingsButton->RotateLocalZ(unfold ? 180.0f : 0.0f, FoldTime).SetEase(strip)});
    }
    const std::size_t n = buttons.size();
    // Leaves before the division by n; the strip and the gear are already moving.
    if (n == 0) return;
    // The switches pop out from the gear outwards and vanish farthest first, each a share of FoldTime.
    const float step = FoldTime / static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        Base* button = buttons[i];
        if (!button) continue;
        // With three switches a step is 0.05 s: unfolding waits 0, 0.05 and 0.1 s, folding 0.1,
        // 0.05 and 0 s. A null entry keeps its slot, so the others do not move up.
        const std::size_t order = unfold ? i : n - 1 - i;
        button->KillSequences();
        button->Sequence({button->Delay(step * static_cast<float>(order)),
                          button->Scale(unfold ? 1.0f : 0.0f, step)
                              .SetEase(unfold ? tween::Ease::OutBack : tween::Ease::InBack)});
    }
}

} // namespace wg
