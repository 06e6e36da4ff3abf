/*
 * The panel comes up in two steps: the start of showing puts the background at zero opacity and
 * the holder at zero scale, and the end of showing tweens both to their resting values. Next
 * either restarts at once or sends the coins flying and restarts after a delay, and both paths end
 * in RequestReset. The click flag, cleared on each show, ties one restart to one win.
 */
#include "game/ui/screens/WinScreen.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/ui/buttons/BaseButton.h"
#include "game/ui/layout/LayoutGroups.h"

namespace wg {

namespace {
// A missing manager counts as zero coins, which sends Click_Next down its immediate restart path.
int32_t CoinsOnLevel() {
    const CoinsManager* coins = CoinsManager::GetInstance();
    return coins ? coins->GetCoinsCountOnLevel() : 0;
}
} // namespace

// The click flag and backgroundFade are left out, so a copy starts with their defaults and reads
// the opacity from its background in Awake.
WinScreen::WinScreen(const WinScreen& other)
    : CanvasElement(other), background(other.background), holder(other.holder), nextButton(other.nextButton),
      infoLayoutGroup(other.infoLayoutGroup), totalCoinsCountText(other.totalCoinsCountText), coinImage(other.coinImage) {}

void WinScreen::Awake() {
    CanvasElement::Awake();
    // Must be read before ResetBackground first zeroes the opacity, or ShowBackground would fade
    // to 0.
    if (background) backgroundFade = background->GetFade();
    if (nextButton) nextButton->onClick.Subscribe<&WinScreen::Click_Next>(this);
}

void WinScreen::Subscribe() {
    GameEvents::AfterGenerationPreReset.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::GameSucceed.Subscribe<&CanvasElement::Show>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::Hide>(this);
}

void WinScreen::Unsubscribe() {
    GameEvents::AfterGenerationPreReset.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::Hide>(this);
}

void WinScreen::OnStartShowing() {
    ResetBackground();
    ResetHolder();
    UpdateInfo();
    isNextButtonClicked = false;
}

void WinScreen::OnFinishShowing() {
    ShowBackground();
    ShowHolder();
}

void WinScreen::UpdateInfo() {
    if (totalCoinsCountText) totalCoinsCountText->text = std::to_string(CoinsOnLevel());
    if (infoLayoutGroup) infoLayoutGroup->UpdateLayout();
}

void WinScreen::ResetBackground() {
    if (background) background->SetFade(0.0f);
}

void WinScreen::ResetHolder() {
    if (holder) holder->SetScale(0.0f);
}

void WinScreen::ShowBackground() {
    if (background) background->Sequence({background->Fade(backgroundFade, 0.3f).SetEase(tween::Ease::InSine)});
}

void WinScreen::ShowHolder() {
    if (holder) holder->Sequence({holder->Scale(1.0f, 0.4f).SetEase(tween::Ease::OutBack)});
}

void WinScreen::Click_Next() {
    if (isNextButtonClicked) return;
    // Set before the coins fly, so a second press during the 1.5 s wait returns at the top.
    isNextButtonClicked = true;
    GlobalEvents::RequestClickSound.Call();
    const int32_t earned = CoinsOnLevel();
    if (earned == 0) {
        RequestReset();
        return;
    }
    // Without a coin picture the coins start from the screen's own position.
    const glm::vec3 from = coinImage ? coinImage->GetPosition() : GetPosition();
    GlobalEvents::RequestCoinsPickUpAnimationFrom.Call(from, earned);
    DelaySequence(ResetDelayAfterCoins, [this] { RequestReset(); });
}

void WinScreen::RequestReset() {
    GlobalEvents::RequestClickSound.Call();
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    if (auto* game = manager ? manager->GetGameState() : nullptr) game->ResetGameWithSplash();
}

} // namespace wg
