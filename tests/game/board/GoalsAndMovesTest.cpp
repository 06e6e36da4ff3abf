// Goals counted down by the board's merge reports; moves counted by its slide reports.
#include <limits>

#include <gtest/gtest.h>

#include "game/board/GoalsController.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/MovesController.h"
#include "tests/support/GameFixture.h"

namespace wg::test {
namespace {

// One instance is bound to each event, so a count tells how often that single event was raised.
struct Counter {
    void On() { ++count; }
    int count = 0;
};

class GoalsAndMovesTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The board has to exist first, because Add hands it to each controller it creates.
        board = &world().CreateObject("Board").AddComponent<JellyBlocksController>();
        goals = &Add<GoalsController>();
        moves = &Add<MovesController>();
        goals->onGoalChanged.Subscribe<&Counter::On>(&goalChanged);
        goals->onInitialized.Subscribe<&Counter::On>(&goalsInitialized);
        moves->onLeftMovesCountChanged.Subscribe<&Counter::On>(&movesChanged);
        moves->onInitialized.Subscribe<&Counter::On>(&movesInitialized);
    }

    // Creates the controller on an inactive object of its own and sets its board before activating
    // it, so the reference is there when the controller becomes active. Separate objects let a
    // test destroy one controller without the other.
    template <class T>
    T& Add() {
        GameObject& object = world().CreateObject(std::string(T::kTypeName));
        object.SetActive(false);
        T& controller = object.AddComponent<T>();
        controller.blocksController = board;
        object.SetActive(true);
        return controller;
    }

    // Raises the board's merge event directly, so goal counting is tested without building or
    // merging blocks.
    void Merge(JellyColorType color, int count) { board->onJelliesMerged.Invoke(color, count); }

    JellyBlocksController* board = nullptr;
    GoalsController* goals = nullptr;
    MovesController* moves = nullptr;
    Counter goalChanged, goalsInitialized, movesChanged, movesInitialized;
};

TEST_F(GoalsAndMovesTest, GoalStopsAtZeroAndThenIgnoresItsColour) {
    const std::vector<LevelGoal> level = {{JellyColorType::red, 3}, {JellyColorType::blue, 2}};
    goals->SetGoals(level);
    EXPECT_EQ(goalsInitialized.count, 1);
    // Four merged against a goal of 3 gives 0, not -1, and counts as one change.
    Merge(JellyColorType::red, 4);
    EXPECT_EQ(goals->Goals()[0].value, 0);
    EXPECT_EQ(goalChanged.count, 1);
    // The red goal is already at zero, so this merge must not raise the change event again.
    Merge(JellyColorType::red, 1);
    Merge(JellyColorType::green, 2); // no goal of that colour
    EXPECT_EQ(goalChanged.count, 1);
    EXPECT_FALSE(goals->IsAllGoalsReached());
    Merge(JellyColorType::blue, 2);
    EXPECT_TRUE(goals->IsAllGoalsReached());
    // The level's own records keep their designed values for a restart.
    EXPECT_EQ(level[0].value, 3);
}

TEST_F(GoalsAndMovesTest, ColourListedTwiceFillsItsGoalsInTurn) {
    const std::vector<LevelGoal> level = {{JellyColorType::red, 2}, {JellyColorType::blue, 1}, {JellyColorType::red, 3}};
    goals->SetGoals(level);
    Merge(JellyColorType::red, 5); // the first takes it all, down to 0; no spill-over
    EXPECT_EQ(goals->Goals()[0].value, 0);
    EXPECT_EQ(goals->Goals()[2].value, 3);
    // The first red goal is at zero now, so the second one takes this merge and goes from 3 to 1.
    Merge(JellyColorType::red, 2);
    EXPECT_EQ(goals->Goals()[2].value, 1);
    Merge(JellyColorType::blue, 1);
    Merge(JellyColorType::red, 1);
    EXPECT_TRUE(goals->IsAllGoalsReached());
    // Red 5, red 2, blue 1 and red 1 each changed exactly one goal, which makes four events.
    EXPECT_EQ(goalChanged.count, 4);
}

TEST_F(GoalsAndMovesTest, NonPositiveMergeCountsChangeNothing) {
    const std::vector<LevelGoal> level = {{JellyColorType::red, 2}};
    goals->SetGoals(level);
    // Neither a zero nor a negative count may move the goal. Subtracting -3 would otherwise raise
    // it from 2 to 5.
    Merge(JellyColorType::red, 0);
    Merge(JellyColorType::red, -3);
    EXPECT_EQ(goals->Goals()[0].value, 2);
    EXPECT_EQ(goalChanged.count, 0);
    EXPECT_TRUE(log.Contains("negative merge count"));
}

// With no goals there is nothing left open, so the list counts as reached at once, yet no merge
// can raise a change event.
TEST_F(GoalsAndMovesTest, EmptyGoalListIsReachedButNeverChanges) {
    goals->SetGoals({});
    EXPECT_TRUE(goals->IsAllGoalsReached());
    Merge(JellyColorType::red, 3);
    EXPECT_EQ(goalChanged.count, 0);
}

TEST_F(GoalsAndMovesTest, MovesCountEverySlideAndClampWhatIsLeft) {
    moves->SetMaxMovesCount(2);
    EXPECT_EQ(movesInitialized.count, 1);
    EXPECT_EQ(moves->LeftMovesCount(), 2);
    EXPECT_FALSE(moves->IsMaxMovesCountReached());
    // Three slides against a limit of 2: the count goes on to 3, while the moves left stop at 0
    // instead of showing -1.
    for (int i = 0; i < 3; ++i) board->onJellyBlocksMatrixSlided.Invoke();
    EXPECT_EQ(moves->CurrentMovesCount(), 3);
    EXPECT_EQ(moves->LeftMovesCount(), 0);
    EXPECT_TRUE(moves->IsMaxMovesCountReached());
    EXPECT_EQ(movesChanged.count, 3);
    // Setting a limit also restarts the count, so the three earlier slides do not eat into the new
    // single move.
    moves->SetMaxMovesCount(1);
    EXPECT_EQ(moves->CurrentMovesCount(), 0);
    EXPECT_EQ(moves->LeftMovesCount(), 1);
}

TEST_F(GoalsAndMovesTest, ExtremeMoveLimitsNeitherWrapNorOverflow) {
    // Taking one slide from the smallest 32-bit value would overflow a signed int. The moves left
    // must read 0, not a huge positive number.
    moves->SetMaxMovesCount(std::numeric_limits<int32_t>::min());
    board->onJellyBlocksMatrixSlided.Invoke();
    EXPECT_EQ(moves->LeftMovesCount(), 0);
    EXPECT_TRUE(moves->IsMaxMovesCountReached());
    // A limit of zero is reached before any slide is made.
    moves->SetMaxMovesCount(0);
    EXPECT_TRUE(moves->IsMaxMovesCountReached());
}

TEST_F(GoalsAndMovesTest, DestroyedControllersStopListening) {
    world().Destroy(goals->gameObject());
    world().Destroy(moves->gameObject());
    // The board outlives both controllers, so after this frame its events must hold no
    // subscription to them.
    Step();
    EXPECT_EQ(board->onJelliesMerged.SubscriberCount(), 0);
    EXPECT_EQ(board->onJellyBlocksMatrixSlided.SubscriberCount(), 0);
}

} // namespace
} // namespace wg::test
