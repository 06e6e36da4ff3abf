#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/board/states/StateExtendBlocks.h"
#include "tests/game/board/TurnFixture.h"

namespace wg::test {
namespace {

using Calls = std::vector<std::string>;

// The first `n` requests the board made of its refill provider.
Calls FirstCalls(const RecordingColorMatrixProvider& recorder, std::size_t n) {
    Calls out(recorder.calls.begin(), recorder.calls.begin() + static_cast<std::ptrdiff_t>(std::min(n, recorder.calls.size())));
    return out;
}

class StateExtendBlocksTest : public TurnTest {};

// A left block [y r / y r] next to an all-red block: the reds merge at the start, the yellow
// grows over the freed column, and only then is the emptied block refilled. Yellow, first in the
// list, would pair with the grown yellow, so the refill takes green.
TEST_F(StateExtendBlocksTest, GrowsBeforeRefillingSoTheRefillIsTestedAgainstTheGrownNeighbour) {
    Play(MakeTurnLevel({"yrrr", "yrrr"}, 2, {SolidPattern('y', 2), SolidPattern('g', 2)}), 2, true);
    JellyView* yellow = JellyAt(0, 0, 0, 0);
    ASSERT_TRUE(SettleUntilReady());

    EXPECT_EQ(Colors(), "yygg/yygg");
    // The block that kept a jelly is grown, never rebuilt: the same jelly now covers it all.
    EXPECT_EQ(JellyAt(0, 0, 1, 1), yellow);
    EXPECT_EQ(At(0, 0).GetJelliesCount(), 1);
    EXPECT_EQ(recorder->calls, (Calls{"start", "next y", "next g"}));
}

// Block width 1, so a merged block is an empty block. The yellow pair in the middle row merges;
// the left one is refilled first and its neighbours are green above, blue left and red below.
TEST_F(StateExtendBlocksTest, TriesEveryPatternInOrderThenBuildsARandomOneUntested) {
    Play(MakeTurnLevel({".g.", "byy", ".r."}, 1, {SolidPattern('r', 1), SolidPattern('g', 1), SolidPattern('b', 1)}), 1,
         true);
    StepSeconds(3.0f);
    ASSERT_GE(recorder->calls.size(), 5u);
    EXPECT_EQ(FirstCalls(*recorder, 4), (Calls{"start", "next r", "next g", "next b"}));
    EXPECT_EQ(recorder->calls[4].rfind("random ", 0), 0u) << recorder->calls[4];
    // Then the second emptied block starts its own round.
    ASSERT_GE(recorder->calls.size(), 6u);
    EXPECT_EQ(recorder->calls[5], "start");
}

TEST_F(StateExtendBlocksTest, KeepsTheFirstPatternFreeOfPairsAndBuildsNoLaterOne) {
    Play(MakeTurnLevel({"r.", "yy"}, 1, {SolidPattern('r', 1), SolidPattern('g', 1), SolidPattern('b', 1)}), 1, true);
    ASSERT_TRUE(SettleUntilReady());
    // Left: red would pair with the red above, green is free. Right: red is free (left is green).
    EXPECT_EQ(recorder->calls, (Calls{"start", "next r", "next g", "start", "next r"}));
    EXPECT_EQ(Colors(), "r /gr");
}

TEST_F(StateExtendBlocksTest, OnePatternThatPairsIsTestedOnceThenBuiltAgainAsTheFallback) {
    Play(MakeTurnLevel({"r.", "yy"}, 1, {SolidPattern('r', 1)}), 1, true);
    StepSeconds(3.0f);
    EXPECT_EQ(FirstCalls(*recorder, 3), (Calls{"start", "next r", "random r"}));
}

TEST_F(StateExtendBlocksTest, NoDirtyBlockMakesTheBoardReadyAtOnce) {
    Play(MakeTurnLevel({"rg", "by"}, 1, {SolidPattern('p', 1)}), 1);
    ASSERT_TRUE(SettleUntilReady());
    board->ChangeState(JellyBlocksController::StateKind::Idle);
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    board->ChangeState(JellyBlocksController::StateKind::ExtendBlocks);
    // No frame has run: the state went on within the call.
    EXPECT_TRUE(board->IsReadyForSlide());
}

// A level starts with every block dirty, so even a board with nothing to merge passes through
// one extension (of nothing) and its delay before the first slide.
TEST_F(StateExtendBlocksTest, FreshBoardPassesOneExtensionBeforeTheFirstSlide) {
    Play(MakeTurnLevel({"rg", "by"}, 1, {SolidPattern('p', 1)}), 1);
    EXPECT_FALSE(board->IsReadyForSlide()) << "the extension delay must pass first";
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_EQ(Colors(), "rg/by");
}

// An empty refill list leaves the emptied blocks empty and says so once for the level.
TEST_F(StateExtendBlocksTest, EmptyRefillListLeavesEmptiedBlocksEmptyWithOneError) {
    Play(MakeTurnLevel({"yy", "rr"}, 1, {}), 1);
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_EQ(Colors(), "../..");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Joined();
}

// Content checks refuse a nan cell in a refill pattern; met anyway, it spawns no jelly there.
TEST_F(StateExtendBlocksTest, NanCellOfARefillPatternSpawnsNoJelly) {
    Play(MakeTurnLevel({"yyyy", "yyyy"}, 2, {PatternOf({"g.", "gg"}), SolidPattern('p', 2)}), 2);
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_EQ(Colors(), "g.pp/ggpp");
}

// The refill order is the level's own at difficulty 0 (no goal is open here) and a seeded
// shuffle at difficulty 1: one seed gives one board.
TEST_F(StateExtendBlocksTest, RefillPatternChoiceIsRepeatableForASeed) {
    const std::vector<ColorTypeMatrix> patterns{SolidPattern('g', 1), SolidPattern('p', 1), SolidPattern('b', 1),
                                                SolidPattern('r', 1)};
    auto playOnce = [&](float difficulty, uint64_t seed) {
        if (board) board->Clear();
        Random::SeedAll(seed);
        Play(MakeTurnLevel({"yy.", "..."}, 1, patterns, difficulty), 1);
        EXPECT_TRUE(SettleUntilReady());
        return Colors();
    };
    // In the level's order: green first, then purple beside it.
    EXPECT_EQ(playOnce(0.0f, 1), "gp /   ");
    EXPECT_EQ(playOnce(0.0f, 2), "gp /   ");

    std::vector<std::string> shuffled;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const std::string first = playOnce(1.0f, seed);
        EXPECT_EQ(playOnce(1.0f, seed), first) << "seed " << seed;
        if (std::find(shuffled.begin(), shuffled.end(), first) == shuffled.end()) shuffled.push_back(first);
    }
    EXPECT_GT(shuffled.size(), 1u) << "difficulty 1 never shuffled the refill order";
}

} // namespace
} // namespace wg::test
