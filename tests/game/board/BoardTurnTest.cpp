// Whole turns on small boards: built board to ready, slide, merge, refill and back to ready;
// turns cut short by Clear or DisableActions; the same outcome at any frame time.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/board/GoalsController.h"
#include "game/board/MovesController.h"
#include "tests/game/board/PlayFixture.h"

namespace wg::test::play {
namespace {

using StateKind = JellyBlocksController::StateKind;

class BoardTurnTest : public PlayTest {
protected:
    // Adds a level controller wired to the current board. The object stays inactive until
    // blocksController is set, so the controller already has its board when it wakes. Call it
    // after the board is built, as `board` is null before that.
    template <class T>
    T& AddLevelController() {
        GameObject& object = world().CreateObject(std::string(T::kTypeName));
        object.SetActive(false);
        T& controller = object.AddComponent<T>();
        controller.blocksController = board;
        object.SetActive(true);
        return controller;
    }
};

TEST_F(BoardTurnTest, BuiltBoardChecksForMergesThenBecomesReady) {
    // No two neighbours share a colour, so the opening merge check finds nothing and "ready" is
    // the only event.
    BuildPlayBoard({"rgb", "gbr"});
    // Building alone does not open the board for slides; the merge check needs frames to run
    // first.
    EXPECT_FALSE(board->IsReadyForSlide());
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(events.Texts(), (std::vector<std::string>{"ready"}));
    EXPECT_EQ(Colors(), "rgb/gbr");
    board->PerformActionOnEachJellyBlockInMatrix([](JellyBlock& b) { EXPECT_FALSE(b.DirtyForMergeOrExtension()); });
    EXPECT_EQ(board->SequenceCount(), 0u);
}

TEST_F(BoardTurnTest, SlideThatShiftsMergesRefillsAndComesBackToReady) {
    BuildPlayBoard({"rgb", "byr"});
    ASSERT_TRUE(PlayUntilReady());
    // Drops the opening "ready", so the list compared below holds this turn's events only.
    events.entries.clear();

    // Row 0 one cell right: b r g over b y r, the blues pair.
    ASSERT_TRUE(PlayRowMove(0, 0, 1.2f));
    EXPECT_EQ(events.Texts(), (std::vector<std::string>{"slided", "reach blue 2", "merged blue 2", "ready"}));
    const std::string colors = Colors();
    EXPECT_EQ(colors.find('_'), std::string::npos) << "both emptied blocks were refilled: " << colors;
    // The text is two rows of three joined by a slash. Indices 0 and 4 are the merged blocks,
    // whose refill colours are left open; the other four blocks must keep their colours.
    EXPECT_EQ(colors.substr(1, 2), "rg");
    EXPECT_EQ(colors.substr(5, 2), "yr");
    // Jellies taken from the pool must all be on the board, otherwise the merge or the refill has
    // lost one.
    EXPECT_EQ(JelliesOut(), JelliesOnBoard());
    EXPECT_EQ(board->SequenceCount(), 0u);
}

TEST_F(BoardTurnTest, ColumnMoveWrapsAndMerges) {
    // Column 0 one cell up: g r b; the greens of row 0 pair.
    BuildPlayBoard({"rgy", "gyb", "brp"});
    ASSERT_TRUE(PlayUntilReady());
    events.entries.clear();
    // A positive column distance moves up: r g b becomes g r b, with the top red wrapping to row
    // 1. Row 0 then reads g g y.
    ASSERT_TRUE(PlayColumnMove(0, 0, 1.2f));
    EXPECT_EQ(events.Count("slided"), 1);
    EXPECT_EQ(events.Count("merged green 2"), 1);
    EXPECT_EQ(Colors().find('_'), std::string::npos);
}

enum class Stop { Clear, DisableActions };
// The phase of the turn that the stop interrupts: finger still dragging, blocks moving into place
// after release, or jellies merging.
enum class During { Slide, Snap, Merge };

struct StopCase {
    // Also becomes the end of the generated test name, so it must be unique and made of letters
    // and digits.
    const char* name;
    Stop stop;
    During during;
};

// WithParamInterface adds the parameter to an existing fixture, so the parameterised test keeps
// all the board helpers.
class BoardStopTest : public BoardTurnTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(BoardStopTest, LeavesNothingRunning) {
    BuildPlayBoard({"rgb", "byr"});
    ASSERT_TRUE(PlayUntilReady());
    events.entries.clear();

    board->StartSlideHorizontal(At(0, 0));
    // Blocks are 1.2 wide, so 0.7 is past the half and the row has already shifted by one. At(0,
    // 0) therefore names a different block on the next line than it did when the slide started:
    // the blue one that wrapped round from the right.
    board->ApplyHorizontalSlideDelta(0.7f); // shifted; C sticks out over the left end
    ASSERT_TRUE(At(0, 0).PortalBlockView().IsBuilt());
    if (GetParam().during != During::Slide) {
        // With no frame run after this, the Snap cases are stopped while the blocks are still on
        // their way.
        board->FinishSlideHorizontal();
        // Steps until the blues start to merge. The limit on world time keeps a board that never
        // merges from looping forever, and the state check then fails the test.
        if (GetParam().during == During::Merge) {
            while (events.Count("reach blue 2") == 0 && world().Time().time < 30.0) Step(1);
            ASSERT_EQ(board->CurrentStateKind(), StateKind::MergeBlocks);
        }
    }
    // From here on an event can only come from the stop itself or from something that outlived it,
    // and neither is allowed.
    events.entries.clear();

    if (GetParam().stop == Stop::Clear)
        board->Clear();
    else
        board->DisableActions();
    // Checked once before any frame runs, since the stop has to work at once, and again after five
    // seconds to catch anything that starts late.
    EXPECT_EQ(board->CurrentStateKind(), StateKind::Idle);
    EXPECT_EQ(board->SequenceCount(), 0u);
    StepSeconds(5.0f);

    // The streamed message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(events.Texts().empty()) << events.Texts().front();
    EXPECT_FALSE(board->IsReadyForSlide());
    EXPECT_EQ(board->CurrentStateKind(), StateKind::Idle);
    EXPECT_EQ(board->SequenceCount(), 0u);
    // Every jelly out of the pool is on the board: none is left flying or half-merged.
    EXPECT_EQ(JelliesOut(), JelliesOnBoard());
    // Clear gives all jellies and blocks back to their pools. DisableActions keeps the board, so
    // its blocks must have dropped the drag: no wrapped copy showing and no slide state.
    if (GetParam().stop == Stop::Clear) {
        EXPECT_EQ(JelliesOut(), 0u);
        EXPECT_EQ(board->JelliesBlockPool()->OutOfPoolCount(), 0u);
    } else {
        board->PerformActionOnEachJellyBlockInMatrix([](JellyBlock& b) {
            EXPECT_FALSE(b.PortalBlockView().IsBuilt());
            EXPECT_EQ(b.GetSlideState(), SlideState::None);
        });
        // Locked: a new slide does not start.
        board->StartSlideHorizontal(At(0, 0));
        EXPECT_EQ(board->CurrentStateKind(), StateKind::Idle);
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, BoardStopTest,
                         ::testing::Values(StopCase{"ClearMidDrag", Stop::Clear, During::Slide},
                                           StopCase{"ClearMidSnap", Stop::Clear, During::Snap},
                                           StopCase{"ClearMidMerge", Stop::Clear, During::Merge},
                                           StopCase{"DisableMidDrag", Stop::DisableActions, During::Slide},
                                           StopCase{"DisableMidSnap", Stop::DisableActions, During::Snap},
                                           StopCase{"DisableMidMerge", Stop::DisableActions, During::Merge}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoardTurnTest, RebuildAfterClearPlaysAgain) {
    BuildPlayBoard({"rgb", "byr"});
    // The first board is cleared before a single frame has run, so its opening merge check is cut
    // off and must not disturb the second board.
    board->Clear();
    BuildPlayBoard({"rgb", "byr"});
    ASSERT_TRUE(PlayUntilReady());
    ASSERT_TRUE(PlayRowMove(0, 0, 1.2f));
    EXPECT_EQ(events.Count("merged blue 2"), 1);
}

TEST_F(BoardTurnTest, GoalsAndMovesFollowTheBoard) {
    BuildPlayBoard({"rgb", "byr"});
    auto& goals = AddLevelController<GoalsController>();
    auto& moves = AddLevelController<MovesController>();
    moves.SetMaxMovesCount(2);
    // The two merged blues bring the first goal from 3 down to 1.
    const std::vector<LevelGoal> levelGoals = {{JellyColorType::blue, 3}, {JellyColorType::red, 1}};
    goals.SetGoals(levelGoals);
    ASSERT_TRUE(PlayUntilReady());

    ASSERT_TRUE(PlayRowMove(0, 0, 1.2f));
    EXPECT_EQ(goals.Goals()[0].value, 1);
    EXPECT_EQ(moves.LeftMovesCount(), 1);
    EXPECT_FALSE(moves.IsMaxMovesCountReached());
    // Three blocks of 1.2 on a row of three bring every block back to where it began, so the count
    // stays at 1.
    ASSERT_TRUE(PlayRowMove(0, 0, 3.6f)); // a full turn: no move
    EXPECT_EQ(moves.LeftMovesCount(), 1);
}

// The outcome of a move list must not depend on the frame time.
struct Snapshot {
    std::string colors;
    std::vector<LevelGoal> goals;
    int movesLeft = 0;
    std::vector<std::string> events;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

class FrameTimeTest : public BoardTurnTest {
protected:
    // Plays one fixed list of moves with frames of `dt` seconds and returns a snapshot of the
    // opening plus one after each move.
    std::vector<Snapshot> Play(float dt) {
        // Reseeding before the build gives each run the same random sequence, so differing refills
        // can only come from the frame time.
        Random::SeedAll(7);
        BuildPlayBoard({"rgby", "byrg", "gpbr", "yrgp"});
        // The runs of one test share the world, so the controllers are made once; the two setters
        // below give each run its starting moves and goals.
        if (!goals) {
            goals = &AddLevelController<GoalsController>();
            moves = &AddLevelController<MovesController>();
        }
        moves->SetMaxMovesCount(20);
        const std::vector<LevelGoal> levelGoals = {{JellyColorType::blue, 4}, {JellyColorType::red, 4}};
        goals->SetGoals(levelGoals);
        events.entries.clear();
        std::vector<Snapshot> out;
        auto snap = [&] {
            out.push_back({Colors(), goals->Goals(), moves->LeftMovesCount(), events.Texts()});
            // Cleared after each snapshot, so each one holds the events of its own move alone.
            events.entries.clear();
        };
        EXPECT_TRUE(PlayUntilReady(dt));
        snap();
        struct Move {
            bool row;
            int index;
            float distance;
        };
        // Distances are multiples of the 1.2 block width, and negative ones go the other way. On
        // this board of four columns 3.6 is three cells, not a full turn.
        for (const Move& move : {Move{true, 0, 1.2f}, Move{false, 1, -1.2f}, Move{true, 2, -2.4f}, Move{false, 3, 1.2f},
                                 Move{true, 1, 3.6f}, Move{false, 0, 2.4f}, Move{true, 3, 1.2f}}) {
            const bool settled = move.row ? PlayRowMove(0, move.index, move.distance, dt)
                                          : PlayColumnMove(move.index, 0, move.distance, dt);
            // EXPECT, because ASSERT returns without a value and does not compile in a function
            // that returns a vector.
            EXPECT_TRUE(settled) << "dt " << dt;
            snap();
        }
        board->Clear();
        return out;
    }

    GoalsController* goals = nullptr;
    MovesController* moves = nullptr;
};

TEST_F(FrameTimeTest, SameBoardGoalsAndMovesAtEveryFrameTime) {
    const std::vector<Snapshot> at60 = Play(1.0f / 60.0f);
    const std::vector<Snapshot> at30 = Play(1.0f / 30.0f);
    const std::vector<Snapshot> at120 = Play(1.0f / 120.0f);
    // The opening and seven moves. Entry 0 is the opening, so "after move 0" in the messages below
    // means before the first slide.
    ASSERT_EQ(at60.size(), 8u);
    // Counts events that start with "merged". Without any merges the runs would agree trivially,
    // as no refill would ever happen.
    int merges = 0;
    for (const Snapshot& s : at60)
        for (const std::string& e : s.events) merges += e.rfind("merged", 0) == 0 ? 1 : 0;
    EXPECT_GE(merges, 2) << "the move list should merge something";
    // Indexing all three by the same i is fine: Play takes its snapshots without leaving early, so
    // every run returns equally many.
    for (std::size_t i = 0; i < at60.size(); ++i) {
        EXPECT_EQ(at30[i].colors, at60[i].colors) << "after move " << i;
        EXPECT_EQ(at120[i].colors, at60[i].colors) << "after move " << i;
        EXPECT_EQ(at30[i].goals, at60[i].goals) << "after move " << i;
        EXPECT_EQ(at120[i].goals, at60[i].goals) << "after move " << i;
        EXPECT_EQ(at30[i].movesLeft, at60[i].movesLeft) << "after move " << i;
        EXPECT_EQ(at120[i].movesLeft, at60[i].movesLeft) << "after move " << i;
        EXPECT_EQ(at30[i].events, at60[i].events) << "after move " << i;
        EXPECT_EQ(at120[i].events, at60[i].events) << "after move " << i;
    }
}

} // namespace
} // namespace wg::test::play
