/*
 * Stages the lost-level screen and starts the replay. GameLosed shows it; OnStartShowing makes the
 * background transparent and shrinks the panel to nothing, and OnFinishShowing animates both in.
 * Retry does not hide the screen itself: that comes with AfterGenerationPreReset or ExitGameState.
 */
#include "game/ui/screens/FailScreen.h"

#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/ui/buttons/BaseButton.h"

namespace wg {

void FailScreen::Awake() {
    CanvasElement::Awake();
    if (retryButton) retryButton->onClick.Subscribe<&FailScreen::Click_Replay>(this);
}

void FailScreen::Subscribe() {
    GameEvents::AfterGenerationPreReset.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Subscribe<&CanvasElement::Show>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::Hide>(this);
}

void FailScreen::Unsubscribe() {
    GameEvents::AfterGenerationPreReset.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::Hide>(this);
}

void FailScreen::OnStartShowing() {
    // Re-arms Retry for this loss; nothing else clears the flag.
    _isRetryClicked = false;
    ResetBackground();
    ResetHolder();
    ShowNextButtonWithDelay();
}

void FailScreen::OnFinishShowing() {
    ShowBackground();
    ShowHolder();
}

void FailScreen::ShowNextButtonWithDelay() {
    // Scheduled at the start of the show, hence showTime in the delay. The extra 0.6 s matches
    // ShowHolder's 0.3 s wait plus 0.3 s scale, so Retry begins to appear as the panel settles.
    if (retryButton) retryButton->AnimateScaleShow(showTime + RetryDelayAfterShow, 0.3f, tween::Ease::OutBack);
}

void FailScreen::ResetBackground() {
    if (background) background->SetFade(0.0f);
}

void FailScreen::ResetHolder() {
    if (holder) holder->SetScale(0.0f);
}

void FailScreen::ShowBackground() {
    if (background) background->Sequence({background->Fade(BackgroundFade, 0.3f).SetEase(tween::Ease::InSine)});
}

void FailScreen::ShowHolder() {
    if (holder) holder->Sequence({holder->Delay(0.3f), holder->Scale(1.0f, 0.3f).SetEase(tween::Ease::OutBack)});
}

void FailScreen::Click_Replay() {
    if (_isRetryClicked) return;
    // Set before the reset is requested, so further taps return early.
    _isRetryClicked = true;
    GlobalEvents::RequestClickSound.Call();
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    if (auto* game = manager ? manager->GetGameState() : nullptr) game->ResetGameWithSplash();
}

} // namespace wg
