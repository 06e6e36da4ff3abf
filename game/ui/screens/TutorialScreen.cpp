/*
 * Shows a hint once a first-level reset has finished and turns a press on it into the start of the
 * game. The pre-reset event hides any earlier hint, and the post-reset event decides whether to
 * show it again. Start, success, loss and leaving the game state hide it too, instantly rather
 * than with an animation.
 */
#include "game/ui/screens/TutorialScreen.h"

#include "game/flow/GameEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/LevelsManager.h"

namespace wg {

void TutorialScreen::Subscribe() {
    GameEvents::AfterGenerationPreReset.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::AfterGenerationPostReset.Subscribe<&TutorialScreen::ShowOnFirstLevel>(this);
    GameEvents::GameStarted.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameSucceed.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameLosed.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::InstantHide>(this);
}

void TutorialScreen::Unsubscribe() {
    GameEvents::AfterGenerationPreReset.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::AfterGenerationPostReset.Unsubscribe<&TutorialScreen::ShowOnFirstLevel>(this);
    GameEvents::GameStarted.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::InstantHide>(this);
}

void TutorialScreen::ShowOnFirstLevel() {
    if (LevelsManager::GetLevel() == 1) InstantShow();
}

// Does not hide the hint itself; that is left to GameStarted. Without a manager or a game state
// the press does nothing.
void TutorialScreen::OnPointerDown(const ui::PointerEventData&) {
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    if (auto* game = manager ? manager->GetGameState() : nullptr) game->TryStartGame();
}

} // namespace wg
