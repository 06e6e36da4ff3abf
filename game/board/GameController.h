#pragma once
// The level play controller: starts each level on the board, turns the goals and moves into a win
// or a loss request to the game state manager, and stops the board when the level is won or the
// game state is left.
//
//   AfterGenerationPreReset: own pending work cancelled, board Clear then Build(spawned level),
//                            input enabled, moves set, goals set (in this order)
//   goals changed and all reached      -> win requested (inside the merge that completed them)
//   board ready for slide, no moves left -> loss requested (only once the board has settled)
//   GameSucceed: board actions disabled, jellies hidden 0.3 s later
//   ExitGameState: own pending work cancelled (a pending hide too), input disabled, board cleared
//
// A loss does not stop the board: the fail screen and the next reset take over.
#include "engine/core/ObjectRef.h"
#include "game/board/input/JellyBlocksBoardLink.h"
#include "game/ui/Base.h"

namespace wg {

class GoalsController;
class JellyBlocksController;
class JellyBlocksSlideInputController;
class MovesController;

class GameController : public Base {
    WG_COMPONENT(GameController)

public:
    // Seconds of game time between a won level's stop and its jellies' hide.
    static constexpr float kHideJelliesDelay = 0.3f;

    // --- set in the editor, before the object is first activated (subscriptions are made then)
    JellyBlocksController* blocksController = nullptr;
    JellyBlocksSlideInputController* inputController = nullptr;
    MovesController* movesController = nullptr;
    GoalsController* goalsController = nullptr;

    GameController() = default;
    // A copy takes only what the editor sets.
    GameController(const GameController& other)
        : Base(other), blocksController(other.blocksController), inputController(other.inputController),
          movesController(other.movesController), goalsController(other.goalsController) {}

    // Asks the game state manager's game state; only the first outcome of an attempt counts.
    void RequestGameWin();
    void RequestGameFail();
    // Debug: the board prints its colour matrices.
    void PrintColorsInfo();

    void OnAfterGenerationReset();
    void OnExitGameState();
    void OnGameSucceed();
    void OnReadyForSlide();
    void OnGoalChanged();

    // Drive this board instead of blocksController (tests, tools); call before activation.
    // nullptr goes back to blocksController.
    void UseBoard(IJellyBlocksBoard* board);
    IJellyBlocksBoard* Board();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CancelOwnWork();
    void SubscribeBoard();
    void UnsubscribeBoard();

    JellyBlocksBoardLink _link;
    IJellyBlocksBoard* _boardOverride = nullptr;
    IJellyBlocksBoard* _subscribedBoard = nullptr;
    GoalsController* _subscribedGoals = nullptr;
    ObjectRef _subscribedGoalsObject;
    bool _awake = false;
};

} // namespace wg
