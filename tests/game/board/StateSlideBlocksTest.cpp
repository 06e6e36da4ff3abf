// Sliding a row or a column through the board's entry points, with the frame loop stepped.
#include <cmath>

#include <gtest/gtest.h>

#include "game/board/MovesController.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "tests/game/board/PlayFixture.h"

namespace wg::test::play {
namespace {

using StateKind = JellyBlocksController::StateKind;

// Adds nothing to PlayTest. It gives the slide tests their own suite name and is the common base
// of the two parameterised fixtures further down.
class SlideTest : public PlayTest {};

// A settled row of three: nothing pairs however the row turns.
const std::vector<std::string> kRow = {"rgb"};

// One drag applied in a single step to a fresh row A B C whose cells are 1.2 apart. The letters
// name the blocks by their starting cells, so they show the order even where colours would not.
struct ShiftCase {
    const char* name;
    float delta;
    const char* letters; // after the step
    // Signed remainder after the step, measured from the pivot of the cell the block now belongs
    // to. It turns negative after a shift to the right, because the block has been handed to the
    // next cell before it fully got there.
    float slideDistance;
};

class SlideShiftTest : public SlideTest, public ::testing::WithParamInterface<ShiftCase> {};

// A shift needs more than half a pitch, 0.6, plus a small tolerance that lies between 0.004 and
// 0.006. The tolerance keeps a drag resting at the halfway point from flipping the order back and
// forth. Each shift takes one pitch off the distance, so the blocks stay where they are on screen
// while their cells change.
TEST_P(SlideShiftTest, ShiftsOnlyPastHalfAPitchAndTolerance) {
    BuildPlayBoard(kRow);
    ASSERT_TRUE(PlayUntilReady());
    board->StartSlideHorizontal(At(0, 0));
    board->ApplyHorizontalSlideDelta(GetParam().delta);
    EXPECT_EQ(Letters(), GetParam().letters);
    EXPECT_NEAR(HorizontalSlide().slideDistanceFromBlockPivot, GetParam().slideDistance, 1e-4f);
}

// Worked through: 0.606 passes the limit, C wraps to the front and 0.606 - 1.2 = -0.594 remains.
// With 1.85 the first shift leaves 0.65, still past the limit, so a second one follows and leaves
// -0.55 with B C A. To the left the signs mirror: -0.606 + 1.2 = 0.594.
INSTANTIATE_TEST_SUITE_P(Pitch1_2, SlideShiftTest,
                         ::testing::Values(ShiftCase{"HalfPitch", 0.6f, "ABC", 0.6f},
                                           ShiftCase{"WithinTolerance", 0.604f, "ABC", 0.604f},
                                           ShiftCase{"PastTolerance", 0.606f, "CAB", -0.594f},
                                           ShiftCase{"TwoCellsInOneStep", 1.85f, "BCA", -0.55f},
                                           ShiftCase{"LeftPastTolerance", -0.606f, "BCA", 0.594f}),
                         [](const auto& param) { return std::string(param.param.name); });

// A portal copy is a second view of a block that sticks out over one end of the line, drawn one
// line length away so that the block seems to enter at the other end. The test follows C through
// the drag, the shift, the release and the final cleanup.
TEST_F(SlideTest, RowWrapsAroundThroughPortalCopiesThatGoWhenTheLineSettles) {
    BuildPlayBoard(kRow);
    ASSERT_TRUE(PlayUntilReady());
    const SlideBounds bounds = board->CalculateSlideBoundsForRow(0);
    const float lineLength = bounds.Right - bounds.Left;
    // Three cells of pitch 1.2: the bounds span whole pitches, gaps included. That makes the line
    // length exactly the offset at which a copy continues the row without a jump.
    EXPECT_NEAR(lineLength, 3.6f, 1e-5f);

    // The middle block is grabbed on purpose: the whole line moves, and the copy belongs to the
    // block at the end, not to the one being held.
    board->StartSlideHorizontal(At(1, 0));
    board->ApplyHorizontalSlideDelta(0.3f);
    // Only C's right half passes Right; its copy enters at the left end.
    EXPECT_FALSE(At(0, 0).PortalBlockView().IsBuilt());
    EXPECT_FALSE(At(1, 0).PortalBlockView().IsBuilt());
    ASSERT_TRUE(At(2, 0).PortalBlockView().IsBuilt());
    EXPECT_NEAR(At(2, 0).portalBlockViewParent->LocalPosition().x, -lineLength, 1e-5f);
    EXPECT_EQ(At(2, 0).GetSlideState(), SlideState::Horizontal);

    // Past the half pitch C is moved to the left end; its copy keeps showing it at the right.
    board->ApplyHorizontalSlideDelta(0.4f);
    // The total drag is 0.7, so one shift leaves -0.5. Measured from the pivot of cell 0, C now
    // stands at -0.5 and its copy at -0.5 + 3.6 = 3.1. That is where C would have been without the
    // shift, 2.4 + 0.7, so the picture does not jump.
    EXPECT_EQ(Letters(), "CAB");
    ASSERT_TRUE(At(0, 0).PortalBlockView().IsBuilt());
    EXPECT_NEAR(At(0, 0).portalBlockViewParent->LocalPosition().x, lineLength, 1e-5f);

    // The release only starts the snap. The state stays a slide until frames are stepped, which is
    // why the copies and positions are checked after PlayUntilReady.
    board->FinishSlideHorizontal();
    EXPECT_EQ(board->CurrentStateKind(), StateKind::SlideBlocksHorizontally) << "the snap is animated";
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(Letters(), "CAB");
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(At(c, 0).PortalBlockView().IsBuilt()) << c;
        // Settling has to clear the slide state and the copy of every block in the line and bring
        // the -0.5 remainder back to zero, or the next slide would start from leftovers.
        EXPECT_EQ(At(c, 0).GetSlideState(), SlideState::None) << c;
        const glm::vec3 pivot = board->CalculateLocalPositionForJellyBlock({c, 0});
        EXPECT_NEAR(At(c, 0).transform().LocalPosition().x, pivot.x, 1e-5f) << c;
    }
    EXPECT_EQ(events.Count("slided"), 1);
}

// The vertical twin of the row test, along z. Row 0 is the top row, so an upward drag sends A from
// row 0 to row 2 and the other two move up by one.
TEST_F(SlideTest, ColumnWrapsAroundUpwardsThroughPortalCopies) {
    BuildPlayBoard({"r", "g", "b"});
    ASSERT_TRUE(PlayUntilReady());
    const SlideBounds bounds = board->CalculateSlideBoundsForColumn(0);
    const float lineLength = bounds.Top - bounds.Bottom;

    // Positive is up: the top block sticks out over the top, its copy enters at the bottom.
    board->StartSlideVertical(At(0, 2));
    board->ApplyVerticalSlideDelta(0.3f);
    ASSERT_TRUE(At(0, 0).PortalBlockView().IsBuilt());
    // The copy lies below the block, so its offset is negative here. Once A belongs to the bottom
    // row the sign flips, and the copy shows it still leaving at the top.
    EXPECT_NEAR(At(0, 0).portalBlockViewParent->LocalPosition().z, -lineLength, 1e-5f);
    EXPECT_FALSE(At(0, 2).PortalBlockView().IsBuilt());

    board->ApplyVerticalSlideDelta(0.4f);
    EXPECT_EQ(Letters(), "B/C/A");
    ASSERT_TRUE(At(0, 2).PortalBlockView().IsBuilt());
    EXPECT_NEAR(At(0, 2).portalBlockViewParent->LocalPosition().z, lineLength, 1e-5f);

    board->FinishSlideVertical();
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(Letters(), "B/C/A");
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(At(0, r).PortalBlockView().IsBuilt()) << r;
    EXPECT_EQ(events.Count("slided"), 1);
}

// A drag of 3.6 is three shifts of 1.2, which bring the row back to A B C with nothing left over.
// A move is judged by the resulting order and not by the distance dragged, so neither the event
// nor the counter may change.
TEST_F(SlideTest, DragByExactlyTheRowLengthCountsNoMove) {
    BuildPlayBoard(kRow);
    auto& movesObject = world().CreateObject("Moves");
    // The object stays inactive until blocksController is set, so the component is switched on
    // with its board already assigned.
    movesObject.SetActive(false);
    auto& moves = movesObject.AddComponent<MovesController>();
    moves.blocksController = board;
    movesObject.SetActive(true);
    moves.SetMaxMovesCount(5);
    ASSERT_TRUE(PlayUntilReady());

    ASSERT_TRUE(PlayRowMove(0, 0, 3.6f));
    EXPECT_EQ(Letters(), "ABC");
    EXPECT_EQ(events.Count("slided"), 0);
    EXPECT_EQ(moves.CurrentMovesCount(), 0);
    EXPECT_EQ(moves.LeftMovesCount(), 5);

    // The control case: one pitch on the same board does change the order, which shows that the
    // counter was connected during the full turn.
    ASSERT_TRUE(PlayRowMove(0, 0, 1.2f));
    EXPECT_EQ(Letters(), "CAB");
    EXPECT_EQ(moves.CurrentMovesCount(), 1);
}

// Releasing just past the limit leaves nearly the longest possible snap, 0.594 forward to the new
// cell. The shift has already happened at that point, so the release must not undo it.
TEST_F(SlideTest, ReleaseRightAfterAShiftGlidesForwardAndCountsAMove) {
    BuildPlayBoard(kRow);
    ASSERT_TRUE(PlayUntilReady());
    board->StartSlideHorizontal(At(0, 0));
    board->ApplyHorizontalSlideDelta(0.606f);
    board->FinishSlideHorizontal();
    // Glides |s| / 10 = 0.0594 s: still sliding after one frame, settled soon after.
    Step(1);
    EXPECT_EQ(board->CurrentStateKind(), StateKind::SlideBlocksHorizontally);
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(Letters(), "CAB");
    // The full list pins the order too: ready after the start of the level, slided for the move,
    // ready again once the line has settled. A merge in between would show up as an extra entry.
    EXPECT_EQ(events.Texts(), (std::vector<std::string>{"ready", "slided", "ready"}));
}

// lockRow0 locks the row through the level data. When it is false, the row has to be locked
// because of its own layout.
struct LockedCase {
    const char* name;
    std::vector<std::string> rows;
    bool lockRow0;
};

class LockedLineTest : public SlideTest, public ::testing::WithParamInterface<LockedCase> {};

// A hole strictly inside a line's span would break the rotation, so such a line is locked too.
TEST_P(LockedLineTest, WigglesByHalfAGapAndNeverShifts) {
    // The level is built by hand here because the locked rows have to be set before Build reads
    // them. NameBlocks then supplies the letters that Letters reports.
    level = MakePlayLevel(GetParam().rows);
    if (GetParam().lockRow0) level.lockedRowIndexes = {0};
    CreatePlayBoard().Build(level);
    NameBlocks();
    ASSERT_TRUE(PlayUntilReady());
    const std::string before = Letters();

    board->StartSlideHorizontal(At(0, 0));
    // The first two deltas add up to 1.0, enough to shift a free row, so small drags must not pile
    // up into a move. The large ones in both directions check that the limit of 0.1 holds for any
    // size of drag.
    for (float delta : {0.5f, 0.5f, 5.0f, -20.0f}) {
        board->ApplyHorizontalSlideDelta(delta);
        EXPECT_LE(std::abs(HorizontalSlide().slideDistanceFromBlockPivot), 0.1f + 1e-6f);
        EXPECT_EQ(Letters(), before);
    }
    board->FinishSlideHorizontal();
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(Letters(), before);
    EXPECT_EQ(events.Count("slided"), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, LockedLineTest,
                         ::testing::Values(LockedCase{"LockedByLevel", {"rgb", "gbr"}, true},
                                           LockedCase{"HoleInsideSpan", {"r.g", "gbr"}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Goes through the calls in the wrong order or on the wrong axis: before a slide, across axes,
// after the release and during the snap. Each must leave the board as it was, since input may
// arrive at any of these moments.
TEST_F(SlideTest, EntryPointsActOnlyOnTheirOwnUnfinishedSlide) {
    BuildPlayBoard(kRow);
    ASSERT_TRUE(PlayUntilReady());

    // Nothing slides yet: drags and releases are ignored.
    board->ApplyHorizontalSlideDelta(1.0f);
    board->FinishSlideHorizontal();
    EXPECT_TRUE(board->IsReadyForSlide());
    EXPECT_EQ(Letters(), "ABC");

    board->StartSlideHorizontal(At(0, 0));
    // The other axis' entry points do not reach this slide.
    board->ApplyVerticalSlideDelta(1.0f);
    board->FinishSlideVertical();
    EXPECT_FLOAT_EQ(HorizontalSlide().slideDistanceFromBlockPivot, 0.0f);
    EXPECT_EQ(board->CurrentStateKind(), StateKind::SlideBlocksHorizontally);

    board->ApplyHorizontalSlideDelta(0.3f);
    board->FinishSlideHorizontal();
    // After the release, drags and a second release change nothing.
    board->ApplyHorizontalSlideDelta(1.0f);
    board->FinishSlideHorizontal();
    // No frame has been stepped since the release, so the distance is still exactly the 0.3 from
    // before it. A late drag that got through would show here as 1.3 or as a shift.
    EXPECT_FLOAT_EQ(HorizontalSlide().slideDistanceFromBlockPivot, 0.3f);
    EXPECT_EQ(Letters(), "ABC");
    // No new slide while the old one settles.
    board->StartSlideVertical(At(1, 0));
    EXPECT_EQ(board->CurrentStateKind(), StateKind::SlideBlocksHorizontally);

    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(events.Count("slided"), 0);
    // The 0.3 is below half a pitch, so the row glides back without counting as a move, and no
    // sequence may be left running on the board.
    EXPECT_EQ(board->SequenceCount(), 0u);
}

TEST_F(SlideTest, SlideDoesNotStartWhileTheBoardIsBusy) {
    // The start-of-level check merges the pair first.
    BuildPlayBoard({"rrg", "gby"});
    // Precondition of the test: with the board already idle, the refused slide below would prove
    // nothing.
    ASSERT_FALSE(board->IsReadyForSlide());
    board->StartSlideHorizontal(At(2, 0));
    EXPECT_NE(board->CurrentStateKind(), StateKind::SlideBlocksHorizontally);
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(events.Count("merged red 2"), 1);
}

// Adding NaN to the distance would make it NaN for good, and every comparison with the limit would
// then be false. Infinity minus 1.2 is still infinity, so no number of shifts could bring it back
// under half a pitch.
TEST_F(SlideTest, NonFiniteDragIsLoggedAndIgnored) {
    BuildPlayBoard(kRow);
    ASSERT_TRUE(PlayUntilReady());
    board->StartSlideHorizontal(At(0, 0));
    board->ApplyHorizontalSlideDelta(std::nanf(""));
    board->ApplyHorizontalSlideDelta(INFINITY);
    EXPECT_FLOAT_EQ(HorizontalSlide().slideDistanceFromBlockPivot, 0.0f);
    EXPECT_TRUE(log.Contains("not a number"));
    board->FinishSlideHorizontal();
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(Letters(), "ABC");
}

// After every shift: all plain, the previous batches dimmed, the new batches highlighted.
TEST_F(SlideTest, HighlightFollowsTheBatchesOfTheCurrentShift) {
    BuildPlayBoard({"rgb", "byr"});
    ASSERT_TRUE(PlayUntilReady());
    IColorMaterialProvider& materials = *board->ColorMaterialProvider();
    // The views are fetched before the slide because cells change owners with each shift. The
    // pointers keep following the same jellies, whichever cell they end up in.
    JellyView* row0Blue = JellyAt(2, 0, 0, 0);
    JellyView* row1Blue = JellyAt(0, 1, 0, 0);
    JellyView* row0Red = JellyAt(0, 0, 0, 0);
    JellyView* row1Red = JellyAt(2, 1, 0, 0);
    JellyView* green = JellyAt(1, 0, 0, 0);
    JellyView* yellow = JellyAt(1, 1, 0, 0);

    board->StartSlideHorizontal(At(0, 0));
    board->ApplyHorizontalSlideDelta(0.7f); // row 0 becomes b r g: the blues pair
    ASSERT_EQ(Colors(), "brg/byr");
    ASSERT_NE(board->CachedMergeBatches(), nullptr);
    ASSERT_EQ(board->CachedMergeBatches()->size(), 1u);
    EXPECT_EQ(row0Blue->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(JellyColorType::blue));
    EXPECT_EQ(row1Blue->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(JellyColorType::blue));
    EXPECT_EQ(row0Red->GetJellySharedMaterial(), materials.ProvideMaterial(JellyColorType::red));

    // The first drag left -0.5, so 1.2 more gives 0.7 and exactly one further shift. The blues
    // part and are dimmed, the reds meet in the last column, and green and yellow, never part of a
    // batch, keep their plain material.
    board->ApplyHorizontalSlideDelta(1.2f); // g b r: now the reds pair
    ASSERT_EQ(Colors(), "gbr/byr");
    EXPECT_EQ(row0Blue->GetJellySharedMaterial(), materials.ProvideNonHighlightedMaterial(JellyColorType::blue));
    EXPECT_EQ(row1Blue->GetJellySharedMaterial(), materials.ProvideNonHighlightedMaterial(JellyColorType::blue));
    EXPECT_EQ(row0Red->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(JellyColorType::red));
    EXPECT_EQ(row1Red->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(JellyColorType::red));
    EXPECT_EQ(green->GetJellySharedMaterial(), materials.ProvideMaterial(JellyColorType::green));
    EXPECT_EQ(yellow->GetJellySharedMaterial(), materials.ProvideMaterial(JellyColorType::yellow));
    // Shifts leave no block dirty: only the cached batches are merged on release.
    board->PerformActionOnEachJellyBlockInMatrix([](JellyBlock& b) { EXPECT_FALSE(b.DirtyForMergeOrExtension()); });

    board->FinishSlideHorizontal();
    ASSERT_TRUE(PlayUntilReady());
    // Only the batch that exists at the moment of release is merged. The blues paired merely on
    // the way there, so they must survive.
    EXPECT_EQ(events.Count("merged red 2"), 1);
    EXPECT_EQ(events.Count("merged blue 2"), 0);
}

} // namespace
} // namespace wg::test::play
