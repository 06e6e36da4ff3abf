/*
 * Shows itself when play starts and hides at a reset, a result or an exit, all driven by
 * GameEvents. While shown, it listens to the board's merges and turns large batches into combo
 * pop-ups. The replay button asks the game state for a reset with a splash. Construct must have
 * supplied the board controller before a showing starts, or that showing has no combos.
 */
#include "game/ui/hud/OnlyGameScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/JellyBlocksController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/presentation/AnimatableText.h"
#include "game/ui/buttons/BaseButton.h"

namespace wg {

OnlyGameScreen::OnlyGameScreen(const OnlyGameScreen& other)
    : CanvasElementInjectable(other), replayButton(other.replayButton), comboText(other.comboText),
      comboTextAnimator(other.comboTextAnimator) {}

std::vector<InjectionType> OnlyGameScreen::GetConstructorTypes() const {
    return {InjectionType::Of<JellyBlocksController>()};
}

void OnlyGameScreen::Construct(std::span<Behaviour* const> injectableObjects) {
    // The old board is released before its pointer and reference are overwritten.
    StopListeningToBoard();
    blocksController = InjectionType::Take<JellyBlocksController>(injectableObjects, 0);
    _blocksControllerObject = blocksController ? blocksController->GetObjectRef() : ObjectRef();
}

void OnlyGameScreen::Awake() {
    CanvasElementInjectable::Awake();
    if (replayButton) replayButton->onClick.Subscribe<&OnlyGameScreen::Click_Replay>(this);
}

void OnlyGameScreen::Subscribe() {
    // A reset hides the screen until GameStarted shows it again, so it stays away while the new
    // level waits to begin.
    GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::GameStarted.Subscribe<&CanvasElement::Show>(this);
    GameEvents::GameSucceed.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::Hide>(this);
}

void OnlyGameScreen::Unsubscribe() {
    GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::GameStarted.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::Hide>(this);
}

void OnlyGameScreen::OnStartShowing() {
    // Each showing allows one replay click again, and a pop-up left from the last showing is put
    // away.
    _isReplayClicked = false;
    if (comboTextAnimator) comboTextAnimator->gameObject().SetActive(false);
    if (!blocksController || !_blocksControllerObject.IsAlive() || _listening) return;
    blocksController->onJelliesReachMergePoint.Subscribe<&OnlyGameScreen::OnJelliesMerged>(this);
    _listening = true;
}

void OnlyGameScreen::OnStartHiding() { StopListeningToBoard(); }

void OnlyGameScreen::OnDisable() {
    // Covers an object disabled without a hide having started; after a normal hide this does
    // nothing.
    StopListeningToBoard();
    CanvasElementInjectable::OnDisable();
}

void OnlyGameScreen::StopListeningToBoard() {
    if (!_listening) return;
    // Cleared even when the board is already gone, so a later showing can subscribe to a new one.
    _listening = false;
    if (_blocksControllerObject.IsAlive())
        blocksController->onJelliesReachMergePoint.Unsubscribe<&OnlyGameScreen::OnJelliesMerged>(this);
}

void OnlyGameScreen::OnJelliesMerged(JellyColorType, int mergesCount) {
    const bool animating = comboTextAnimator && comboTextAnimator->IsAnySequenceRunning();
    // With no pop-up running, a batch of 3 shows and a batch of 2 does not. While "x4" is
    // animating, another 4 is ignored and a 5 replaces it. Once the animation ends the previous
    // count no longer matters, so a 3 shows again after a 5.
    if (!(animating ? previousMergesCount < mergesCount : mergesCount >= 3)) return;
    previousMergesCount = mergesCount;
    if (comboText) comboText->text = "x<size=114>" + std::to_string(mergesCount) + "</size>\nCOMBO";
    if (comboTextAnimator) comboTextAnimator->AnimateShow();
}

void OnlyGameScreen::Click_Replay() {
    if (_isReplayClicked) return;
    // Set before the reset is requested, so further presses during the splash are ignored.
    _isReplayClicked = true;
    GlobalEvents::RequestClickSound.Call();
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    if (auto* game = manager ? manager->GetGameState() : nullptr) game->ResetGameWithSplash();
}

} // namespace wg
