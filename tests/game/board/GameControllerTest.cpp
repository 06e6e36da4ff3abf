/*
 * Drives the game controller, with the real input, move and goal controllers, against a fake
 * board, and checks which calls reach the board, in what order and after what delay. SetUp wires
 * the parts on an inactive object, and a test starts a level by reporting the scene ready. The
 * recorder writes into the board's own call list, so board calls and counter events can be
 * compared as one sequence. After that the tests feed moves and goal decreases straight into the
 * counters and raise the board's ready event by hand, which keeps the win path and the loss path
 * apart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/board/GameController.h"
#include "game/board/GoalsController.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/MovesController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelLoader.h"
#include "tests/game/board/FakeBoard.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using Calls = std::vector<std::string>;

// Writes the moments it hears into the board's call list, so one list shows the whole order.
struct Recorder {
    test::FakeBoard* board = nullptr;
    JellyBlocksSlideInputController* input = nullptr;
    int succeeded = 0;
    int losed = 0;

    // Reads the input state at the moment of the event, so an entry such as "moves (input
    // StateWaitForInput)" shows that input was already enabled when the moves were set. Both
    // pointers must be set before the first event arrives.
    void Note(const std::string& what) { board->calls.push_back(what + " (input " + std::string(input->CurrentStateName()) + ")"); }
    void OnMovesInitialized() { Note("moves"); }
    void OnGoalsInitialized() { Note("goals"); }
    void OnGameSucceed() { ++succeeded; }
    void OnGameLosed() { ++losed; }
};

class GameControllerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        test::FlowScene::UseSmallLevelList();
        flow = test::FlowScene::Build(world());

        // Only for the counters' editor references; the level controller drives the fake.
        GameObject& boardObject = world().CreateObject("Board");
        JellyBlocksController& unusedBoard = boardObject.AddComponent<JellyBlocksController>();

        GameObject& level = world().CreateObject("Level");
        // The object stays inactive until every reference and the fake board are in place, so no
        // component becomes active half wired.
        level.SetActive(false);
        input = &level.AddComponent<JellyBlocksSlideInputController>();
        input->UseBoard(&board);
        moves = &level.AddComponent<MovesController>();
        moves->blocksController = &unusedBoard;
        goals = &level.AddComponent<GoalsController>();
        goals->blocksController = &unusedBoard;
        controller = &level.AddComponent<GameController>();
        controller->inputController = input;
        controller->movesController = moves;
        controller->goalsController = goals;
        controller->UseBoard(&board);
        level.SetActive(true);

        recorder.board = &board;
        recorder.input = input;
        // These subscriptions come before any test reports the scene ready, so the first level's
        // initialisation is heard too.
        moves->onInitialized.Subscribe<&Recorder::OnMovesInitialized>(&recorder);
        goals->onInitialized.Subscribe<&Recorder::OnGoalsInitialized>(&recorder);
        GameEvents::GameSucceed.Subscribe<&Recorder::OnGameSucceed>(&recorder);
        GameEvents::GameLosed.Subscribe<&Recorder::OnGameLosed>(&recorder);
    }

    void TearDown() override {
        // These two events are static and outlast the fixture, while the recorder is one of its
        // members. Without the unsubscribe they would keep a pointer to a destroyed recorder.
        GameEvents::GameSucceed.Unsubscribe<&Recorder::OnGameSucceed>(&recorder);
        GameEvents::GameLosed.Unsubscribe<&Recorder::OnGameLosed>(&recorder);
        GameWorldTest::TearDown();
    }

    // Enters the game state: the reset sequence builds the list's first level.
    void StartLevel() {
        test::FlowScene::SceneReady();
        // Drops the entries of the level start, so later comparisons list only what the test
        // itself caused.
        board.calls.clear();
    }
    static Level FirstLevel() { return *LevelLoader::FromContent("levels/001.json").level; }
    // Takes each goal's full designed value from a freshly loaded copy of the level, which brings
    // the goals of a just started level to zero.
    void CompleteGoals() {
        for (const LevelGoal& goal : FirstLevel().goals) goals->DecreaseGoal(goal.colorType, goal.value);
    }
    // Calls the slide handler directly, because the board this counter is wired to never slides in
    // these tests.
    void UseAllMoves() {
        for (int i = 0; i < moves->MaxMovesCount(); ++i) moves->OnJellyBlocksMatrixSlided();
    }
    bool Hidden() const {
        for (const std::string& call : board.calls)
            if (call == "HideAllJellies") return true;
        return false;
    }

    test::FakeBoard board;
    Recorder recorder;
    test::FlowScene flow;
    JellyBlocksSlideInputController* input = nullptr;
    MovesController* moves = nullptr;
    GoalsController* goals = nullptr;
    GameController* controller = nullptr;
};

TEST_F(GameControllerTest, LevelStartClearsBuildsEnablesInputThenSetsMovesThenGoals) {
    test::FlowScene::SceneReady();
    EXPECT_EQ(board.calls, (Calls{"Clear", "Build", "moves (input StateWaitForInput)", "goals (input StateWaitForInput)"}));
    const Level level = FirstLevel();
    EXPECT_EQ(moves->MaxMovesCount(), level.maxMovesCount);
    EXPECT_EQ(moves->CurrentMovesCount(), 0);
    EXPECT_EQ(goals->Goals(), level.goals);
}

TEST_F(GameControllerTest, InputIsEnabledOnlyAfterTheBoardWasBuilt) {
    // The callback runs inside Build, after the fake has noted "Build", so its entry comes second
    // and shows the input still disabled at that point.
    board.onBuild = [this] { recorder.Note("building"); };
    test::FlowScene::SceneReady();
    EXPECT_EQ(board.calls, (Calls{"Clear", "Build", "building (input StateDisabled)", "moves (input StateWaitForInput)",
                                  "goals (input StateWaitForInput)"}));
}

TEST_F(GameControllerTest, WinStopsTheBoardAtOnceAndHidesTheJellies0Point3SecondsLater) {
    StartLevel();
    CompleteGoals();
    EXPECT_EQ(recorder.succeeded, 1);
    EXPECT_EQ(board.calls, (Calls{"DisableActions"}));
    // 0.28 seconds is just short of the delay, and the next 0.05 brings the total to 0.33, just
    // past it. The margins leave room for whole frames.
    StepSeconds(0.28f);
    EXPECT_FALSE(Hidden());
    StepSeconds(0.05f);
    EXPECT_EQ(board.calls, (Calls{"DisableActions", "HideAllJellies"}));
}

TEST_F(GameControllerTest, LeavingTheGameStateWithin0Point3SecondsOfAWinCancelsTheHide) {
    StartLevel();
    CompleteGoals();
    StepSeconds(0.1f);
    flow.manager->OnApplicationQuit(); // back to idle: ExitGameState
    EXPECT_EQ(board.calls, (Calls{"DisableActions", "Clear"}));
    EXPECT_EQ(input->CurrentStateName(), "StateDisabled");
    // A full second is well past the 0.3 second delay, so a hide that was still pending would have
    // shown up by now.
    StepSeconds(1.0f);
    EXPECT_FALSE(Hidden());
}

TEST_F(GameControllerTest, NextLevelStartWithin0Point3SecondsOfAWinCancelsTheHide) {
    StartLevel();
    CompleteGoals();
    StepSeconds(0.1f);
    flow.Game().ForceReset();
    StepSeconds(1.0f);
    EXPECT_FALSE(Hidden());
}

TEST_F(GameControllerTest, ReadyForSlideWithNoMovesLeftLoses) {
    StartLevel();
    moves->OnJellyBlocksMatrixSlided();
    board.readyForSlide.Invoke();
    EXPECT_EQ(recorder.losed, 0) << "moves are left";
    // Starts at 1 because one move was already counted above. With a limit of 5, four more slides
    // use up the moves.
    for (int i = 1; i < moves->MaxMovesCount(); ++i) moves->OnJellyBlocksMatrixSlided();
    EXPECT_EQ(recorder.losed, 0) << "the loss waits for the board to settle";
    board.readyForSlide.Invoke();
    EXPECT_EQ(recorder.losed, 1);
    // A loss leaves the board running: the fail screen and the next reset take over.
    EXPECT_TRUE(board.calls.empty());
}

TEST_F(GameControllerTest, LastMoveThatCompletesTheGoalsWins) {
    StartLevel();
    UseAllMoves();
    // Input order matters here: the moves run out first, the goals are met next, and only then
    // does the board report ready. The win has to stand although no moves are left.
    CompleteGoals(); // during that move's merges
    board.readyForSlide.Invoke();
    EXPECT_EQ(recorder.succeeded, 1);
    EXPECT_EQ(recorder.losed, 0);
    EXPECT_TRUE(flow.Game().IsGameSucceed);
}

TEST_F(GameControllerTest, GoalChangeThatLeavesAGoalOpenDoesNotWin) {
    StartLevel();
    const Level level = FirstLevel();
    ASSERT_FALSE(level.goals.empty());
    // Every goal met but one jelly of the last.
    for (size_t i = 0; i + 1 < level.goals.size(); ++i) goals->DecreaseGoal(level.goals[i].colorType, 100);
    goals->DecreaseGoal(level.goals.back().colorType, level.goals.back().value - 1);
    EXPECT_EQ(recorder.succeeded, 0);
    EXPECT_TRUE(board.calls.empty());
}

TEST_F(GameControllerTest, DestroyedControllerNoLongerListens) {
    StartLevel();
    world().Destroy(*controller);
    // Gives the world a frame to finish the removal before the subscribers are counted.
    Step();
    UseAllMoves();
    board.readyForSlide.Invoke();
    EXPECT_EQ(board.readyForSlide.SubscriberCount(), 0);
    EXPECT_EQ(recorder.losed, 0);
}

} // namespace
} // namespace wg
