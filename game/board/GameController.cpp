/*
 * Connects the board, goals, moves and input of a level to the game's global events. Awake
 * subscribes, each generation reset starts the spawned level, and the board's and goals' events
 * then lead to loss and win requests, which go to the game state manager and are not decided here.
 * The board is reached through Board(), which may give null, so callers look it up each time they
 * need it. Delayed work is cancelled at each reset and exit, so it cannot act on the next level.
 */
#include "game/board/GameController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/board/GoalsController.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/MovesController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/GlobalGameManager.h"

namespace wg {

namespace {

// The request text is used only in the log line; with no manager or no game state the caller gets
// null and the request is dropped.
GlobalGameManager::GlobalGameManagerStateGame* GameState(const char* request) {
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    GlobalGameManager::GlobalGameManagerStateGame* game = manager ? manager->GetGameState() : nullptr;
    if (!game) Log::Error(TextFormat::Concat("GameController: no game state manager, ", request, " dropped"));
    return game;
}

} // namespace

void GameController::Awake() {
    Base::Awake();
    _awake = true;
    GameEvents::AfterGenerationPreReset.Subscribe<&GameController::OnAfterGenerationReset>(this);
    GameEvents::ExitGameState.Subscribe<&GameController::OnExitGameState>(this);
    GameEvents::GameSucceed.Subscribe<&GameController::OnGameSucceed>(this);
    SubscribeBoard();
    if (goalsController) {
        goalsController->onGoalChanged.Subscribe<&GameController::OnGoalChanged>(this);
        // The goals and their object are remembered, so that OnDestroy unsubscribes from the same
        // goals even if the field has changed, and can tell whether they still exist.
        _subscribedGoals = goalsController;
        _subscribedGoalsObject = goalsController->GetObjectRef();
    } else {
        Log::Error("GameController: goalsController is not set, so no level can be won");
    }
}

void GameController::OnDestroy() {
    GameEvents::AfterGenerationPreReset.Unsubscribe<&GameController::OnAfterGenerationReset>(this);
    GameEvents::ExitGameState.Unsubscribe<&GameController::OnExitGameState>(this);
    GameEvents::GameSucceed.Unsubscribe<&GameController::OnGameSucceed>(this);
    UnsubscribeBoard();
    // The goals may have gone first when the scene unloads.
    if (_subscribedGoals && (_subscribedGoalsObject.IsNull() || _subscribedGoalsObject.IsAlive()))
        _subscribedGoals->onGoalChanged.Unsubscribe<&GameController::OnGoalChanged>(this);
    _subscribedGoals = nullptr;
    _awake = false;
    Base::OnDestroy();
}

// An override that is no longer alive gives null and does not fall back to blocksController. The
// link is reset only when blocksController has changed since the last call, so the field may be
// set late.
IJellyBlocksBoard* GameController::Board() {
    if (_boardOverride) return _boardOverride->IsAlive() ? _boardOverride : nullptr;
    if (_link.Target() != blocksController) _link.Reset(blocksController);
    return _link.IsAlive() ? &_link : nullptr;
}

// Before Awake this only records the board, and Awake subscribes to it. Afterwards the
// subscription moves: the old board is dropped before the override changes, then the new one is
// taken.
void GameController::UseBoard(IJellyBlocksBoard* board) {
    if (_awake) UnsubscribeBoard();
    _boardOverride = board;
    if (_awake) SubscribeBoard();
}

void GameController::SubscribeBoard() {
    IJellyBlocksBoard* board = Board();
    if (!board) {
        Log::Error("GameController: blocksController is not set, so no level can be played");
        return;
    }
    board->ReadyForSlideEvent().Subscribe<&GameController::OnReadyForSlide>(this);
    // Kept because Board() may give another board later, while the unsubscribe must reach the one
    // subscribed here.
    _subscribedBoard = board;
}

void GameController::UnsubscribeBoard() {
    // A board that died first takes its event with it, so it is only forgotten.
    if (_subscribedBoard && _subscribedBoard->IsAlive())
        _subscribedBoard->ReadyForSlideEvent().Unsubscribe<&GameController::OnReadyForSlide>(this);
    _subscribedBoard = nullptr;
}

void GameController::CancelOwnWork() {
    KillSequences();
    StopAllRoutines();
}

void GameController::RequestGameWin() {
    if (auto* game = GameState("win request")) game->TrySuccessGame();
}

void GameController::RequestGameFail() {
    if (auto* game = GameState("loss request")) game->TryLoseGame();
}

void GameController::PrintColorsInfo() {
    if (IJellyBlocksBoard* board = Board()) board->PrintBlocksColorMatrix();
}

void GameController::OnAfterGenerationReset() {
    // Comes first: a hide still pending from a level won less than 0.3 s ago would otherwise hide
    // the new level's jellies.
    CancelOwnWork();
    IJellyBlocksBoard* board = Board();
    GenerationManager* generation = GenerationManager::GetInstance();
    const Level* level = generation ? generation->GetSpawnedLevel() : nullptr;
    if (!level) {
        // Nothing to play: the board must not keep the last level's blocks under the new screens.
        Log::Error("GameController: no spawned level to play");
        if (board) board->Clear();
        if (inputController) inputController->DisableInput();
        return;
    }
    if (board) {
        board->Clear();
        board->Build(*level);
    } else {
        Log::Error("GameController: blocksController is not set, so the level has no board");
    }
    if (inputController)
        inputController->EnableInput();
    else
        Log::Error("GameController: inputController is not set, so the level takes no slide");
    if (movesController)
        movesController->SetMaxMovesCount(level->maxMovesCount);
    else
        Log::Error("GameController: movesController is not set, so no move is counted");
    // Missing goals were already reported in Awake, so nothing is logged here.
    if (goalsController) goalsController->SetGoals(level->goals);
}

void GameController::OnExitGameState() {
    CancelOwnWork();
    if (inputController) inputController->DisableInput();
    if (IJellyBlocksBoard* board = Board()) board->Clear();
}

void GameController::OnGameSucceed() {
    IJellyBlocksBoard* board = Board();
    if (!board) return;
    // Actions stop at once, while the hide waits for the delay.
    board->DisableActions();
    DelayAction(kHideJelliesDelay, [this] {
        // The board is looked up again when the delay ends, since it may have gone or been
        // replaced by then.
        if (IJellyBlocksBoard* target = Board()) target->HideAllJellies();
    });
}

// Moves are tested here and not when they are counted, so the merges of the last move can still
// complete the goals first.
void GameController::OnReadyForSlide() {
    if (movesController && movesController->IsMaxMovesCountReached()) RequestGameFail();
}

void GameController::OnGoalChanged() {
    if (goalsController && goalsController->IsAllGoalsReached()) RequestGameWin();
}

} // namespace wg
