/*
 * Tests the real board controller: how a field is cut into blocks and laid out, how rows and
 * columns rotate, and how its states, pools and per-frame work behave. Fields are given as rows of
 * colour letters with a dot for an empty cell, and the result is read back as one letter per
 * block, with a dot for a hole. The layout and shift tests work on a frozen board so that nothing
 * moves while they look, whereas the state tests step the world until the board reports ready.
 * Cells and blocks are different units throughout, with the block width converting between them.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/board/states/StateIdle.h"
#include "game/board/states/StateReadyForSlide.h"
#include "tests/game/board/BoardFixture.h"
#include "tests/support/AllocCounter.h"

namespace wg::test {
namespace {

// ----------------------------------------------------------------------------- build

struct SizeCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters
    // and digits only.
    const char* name;
    int width;
    int height;
    int blockWidth;
    // Expected size in whole blocks, while width and height are in cells. A field 7 cells wide
    // with block width 3 gives 2 columns, and the seventh cell is dropped.
    int columns;
    int rows;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class BoardSize : public BoardTest, public ::testing::WithParamInterface<SizeCase> {};

// Every cell coloured by its position so each block's square can be recognised.
std::vector<std::string> Field(int width, int height) {
    // The colour index is (x + 2y) mod 5, so one step right moves on by 1 and one step down by 2.
    // Cell 1:0 is g and cell 0:1 is p, which exposes a copy with its axes swapped.
    const std::string colours = "rgpyb";
    std::vector<std::string> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[static_cast<std::size_t>(y)] += colours[static_cast<std::size_t>((x + 2 * y) % 5)];
    return rows;
}

TEST_P(BoardSize, CutsTheFieldIntoWholeBlocksAndCopiesEachSquare) {
    const SizeCase& c = GetParam();
    const std::vector<std::string> rows = Field(c.width, c.height);
    BuildFrozen(rows, c.blockWidth);
    ASSERT_EQ(board->BlocksColumnsCount(), c.columns);
    ASSERT_EQ(board->BlocksRowsCount(), c.rows);
    EXPECT_EQ(board->JellyBlocksMatrix().size(), static_cast<std::size_t>(c.rows));
    // Each whole square takes one block from the pool, so a leftover column or row must not have
    // taken any.
    EXPECT_EQ(board->JelliesBlockPool()->OutOfPoolCount(), static_cast<std::size_t>(c.columns * c.rows));
    for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.columns; ++col)
            for (int i = 0; i < c.blockWidth; ++i)
                for (int j = 0; j < c.blockWidth; ++j) {
                    // The field is indexed by row and then column, the block by column and then
                    // row. For width 3, cell 2:1 of block 1:0 comes from row 1, character 5.
                    const char letter =
                        rows[static_cast<std::size_t>(r * c.blockWidth + i)][static_cast<std::size_t>(col * c.blockWidth + j)];
                    EXPECT_EQ(At(col, r).GetColorTypeAt(MatrixIndex{j, i}), ColorOfLetter(letter))
                        << "block " << col << ":" << r << " cell " << j << ":" << i;
                }
}

INSTANTIATE_TEST_SUITE_P(JellyBlocksController, BoardSize,
                         ::testing::Values(SizeCase{"SixBySixWidthThree", 6, 6, 3, 2, 2},
                                           SizeCase{"SevenBySixDropsTheLeftoverColumn", 7, 6, 3, 2, 2},
                                           SizeCase{"SixBySevenDropsTheLeftoverRow", 6, 7, 3, 2, 2},
                                           SizeCase{"FourByTwoWidthTwo", 4, 2, 2, 2, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(BoardTest, SquareWithOneNanIsAHoleThatRowQueriesSkip) {
    // The middle square has eight coloured cells and a single empty one, which is enough to leave
    // no block there.
    BuildFrozen({"rrrg.gbbb", "rrrgggbbb", "rrrgggbbb"}, 3);
    ASSERT_EQ(board->BlocksColumnsCount(), 3);
    EXPECT_EQ(Letters(), "A.B");
    EXPECT_EQ(board->FindBlockAt({1, 0}), nullptr);
    EXPECT_EQ(board->JelliesBlockPool()->OutOfPoolCount(), 2u);
    const std::vector<JellyBlock*> row = board->FindJellyBlocksInRow(0);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], &At(0, 0));
    EXPECT_EQ(row[1], &At(2, 0));
    // The range runs from the first block to the last, so it includes the hole at column 1 that
    // the block list leaves out.
    EXPECT_EQ(board->FindMatrixRangeInRow(0), (MatrixRange{{0, 0}, {2, 0}}));
    EXPECT_TRUE(board->IsRowInterruptedByHole(0));
    // Column 1 consists of the hole alone. With no blocks on either side of it, nothing is
    // interrupted.
    EXPECT_FALSE(board->IsColumnInterruptedByHole(1));
}

TEST_F(BoardTest, LookupsOutsideTheBoardFindNoBlock) {
    BuildFrozen({"rrgg", "rrgg"}, 2);
    // The board is 2 blocks wide and 1 high, so these are the first positions beyond each of its
    // four sides.
    for (MatrixIndex index : {MatrixIndex{-1, 0}, MatrixIndex{0, -1}, MatrixIndex{2, 0}, MatrixIndex{0, 1}})
        EXPECT_EQ(board->FindBlockAt(index), nullptr) << index.ToString();
    EXPECT_EQ(board->FindMatrixIndexOfJellyBlock(At(1, 0)), (MatrixIndex{1, 0}));
}

// w = 1 (cell 0.5 times block width 2), d = 0.2, so the pitch is 1.2.
TEST_F(BoardTest, LaysTheGridOutAroundTheBoardWithRowZeroAtTheTop) {
    // The settings have to be in place before the build, which lays the blocks out from them.
    gameSettings->jellySettings.JellyViewWidth = 0.5f;
    gameSettings->jellySettings.DistanceBetweenJellyBlocks = 0.2f;
    BuildFrozen({"rrgg", "rrgg", "bbyy", "bbyy"}, 2);
    EXPECT_FLOAT_EQ(board->JellyBlockViewWidth(), 1.0f);
    EXPECT_FLOAT_EQ(board->DistBetweenJellyBlockPivots(), 1.2f);
    struct Expected {
        MatrixIndex cell;
        glm::vec3 position;
    };
    // Two columns at a pitch of 1.2 centred on the board put the pivots at -0.6 and 0.6. Row 0
    // lies on the positive z side, so z falls as the row number grows.
    for (const Expected& e : {Expected{{0, 0}, {-0.6f, 0, 0.6f}}, Expected{{1, 0}, {0.6f, 0, 0.6f}},
                              Expected{{0, 1}, {-0.6f, 0, -0.6f}}, Expected{{1, 1}, {0.6f, 0, -0.6f}}}) {
        SCOPED_TRACE(e.cell.ToString());
        // Checks both the calculated position and the one the block really has, so the formula and
        // the placement cannot drift apart.
        const glm::vec3 computed = board->CalculateLocalPositionForJellyBlock(e.cell);
        const glm::vec3 placed = At(e.cell.columnIndex, e.cell.rowIndex).transform().LocalPosition();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(computed[k], e.position[k], 1e-5f);
            EXPECT_NEAR(placed[k], e.position[k], 1e-5f);
        }
        EXPECT_EQ(At(e.cell.columnIndex, e.cell.rowIndex).transform().Parent(), &board->transform());
    }

    // The bounds reach half a pitch beyond the outer pivots: 0.6 + 0.6 = 1.2 on either side. The
    // axis that does not slide stays at zero.
    const SlideBounds row = board->CalculateSlideBoundsForRow(0);
    EXPECT_NEAR(row.Left, -1.2f, 1e-5f);
    EXPECT_NEAR(row.Right, 1.2f, 1e-5f);
    EXPECT_EQ(row.Top, 0.0f);
    EXPECT_EQ(row.Bottom, 0.0f);
    const SlideBounds column = board->CalculateSlideBoundsForColumn(1);
    EXPECT_NEAR(column.Top, 1.2f, 1e-5f);
    EXPECT_NEAR(column.Bottom, -1.2f, 1e-5f);
    EXPECT_EQ(column.Left, 0.0f);
    EXPECT_EQ(column.Right, 0.0f);
    // Two cells of span: the bounds are two pitches apart.
    EXPECT_NEAR(row.Right - row.Left, 2.0f * board->DistBetweenJellyBlockPivots(), 1e-5f);
}

TEST_F(BoardTest, SlideBoundsCoverOnlyTheSpanOfBlocks) {
    gameSettings->jellySettings.JellyViewWidth = 0.5f;
    gameSettings->jellySettings.DistanceBetweenJellyBlocks = 0.2f;
    // Three columns; the row's first square is a hole.
    BuildFrozen({"..ggbb", "..ggbb"}, 2);
    const SlideBounds row = board->CalculateSlideBoundsForRow(0);
    // Three columns have their pivots at -1.2, 0 and 1.2. The blocks cover columns 1 and 2, so the
    // bounds run from 0 - 0.6 to 1.2 + 0.6.
    EXPECT_NEAR(row.Left, -0.6f, 1e-5f);
    EXPECT_NEAR(row.Right, 1.8f, 1e-5f);
}

// ----------------------------------------------------------------------------- shifts

enum class Shift { Left, Right, Up, Down };

struct ShiftCase {
    const char* name;
    std::vector<std::string> field;
    Shift shift;
    // Row number for left and right shifts, column number for up and down.
    int line;
    // One letter per block, rows parted by a slash and holes shown as dots. A letter belongs to
    // the block itself, so the picture afterwards shows where each block went.
    std::string before;
    std::string after;
    // Stands for a refused shift as a whole: an error is logged, the blocks stay where they are
    // and none is marked dirty.
    bool logsError;
    friend void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }
};

class BoardShift : public BoardTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(BoardShift, RotatesTheSpanByOneCellAndMarksItDirty) {
    const ShiftCase& c = GetParam();
    // A block width of 1 makes each character of the field a block of its own.
    BuildFrozen(c.field, 1);
    ASSERT_EQ(Letters(), c.before);
    // Clears the marks left by the build, so a mark found afterwards can only come from the shift.
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    switch (c.shift) {
    case Shift::Left: board->ShiftJellyBlocksLeftInRow(c.line); break;
    case Shift::Right: board->ShiftJellyBlocksRightInRow(c.line); break;
    case Shift::Up: board->ShiftJellyBlocksUpInColumn(c.line); break;
    case Shift::Down: board->ShiftJellyBlocksDownInColumn(c.line); break;
    }
    EXPECT_EQ(Letters(), c.after);
    const bool horizontal = c.shift == Shift::Left || c.shift == Shift::Right;
    // A refused shift touches nothing; a one-block line still counts as shifted.
    const bool shifted = !c.logsError;
    for (int r = 0; r < board->BlocksRowsCount(); ++r)
        for (int col = 0; col < board->BlocksColumnsCount(); ++col) {
            const JellyBlock* block = board->FindBlockAt({col, r});
            if (!block) continue;
            // Blocks off the shifted line must stay unmarked, which catches a shift that marks the
            // whole board.
            const bool onLine = horizontal ? r == c.line : col == c.line;
            EXPECT_EQ(block->DirtyForMergeOrExtension(), onLine && shifted) << names.at(block);
        }
    EXPECT_EQ((log.CountContaining(LogLevel::Error, "cannot be shifted") > 0), c.logsError);
}

// A shift rotates the span from the first block of the line to the last, and the block pushed off
// one end comes in at the other: .ABC. shifted right gives .CAB. with the outer holes in place. A
// hole inside the span refuses the shift, while a single block simply returns to its own cell.
INSTANTIATE_TEST_SUITE_P(
    JellyBlocksController, BoardShift,
    ::testing::Values(ShiftCase{"RowLeft", {"rgb"}, Shift::Left, 0, "ABC", "BCA", false},
                      ShiftCase{"RowRight", {"rgb"}, Shift::Right, 0, "ABC", "CAB", false},
                      ShiftCase{"RowBetweenHolesLeft", {".rg."}, Shift::Left, 0, ".AB.", ".BA.", false},
                      ShiftCase{"RowBetweenHolesRight", {".rgb."}, Shift::Right, 0, ".ABC.", ".CAB.", false},
                      ShiftCase{"OnlyTheNamedRow", {"rg", "by"}, Shift::Left, 1, "AB/CD", "AB/DC", false},
                      ShiftCase{"ColumnUp", {"r", "g", "b"}, Shift::Up, 0, "A/B/C", "B/C/A", false},
                      ShiftCase{"ColumnDown", {"r", "g", "b"}, Shift::Down, 0, "A/B/C", "C/A/B", false},
                      ShiftCase{"ColumnBetweenHolesUp", {".", "r", "g", "."}, Shift::Up, 0, "./A/B/.", "./B/A/.", false},
                      ShiftCase{"OnlyTheNamedColumn", {"rg", "by"}, Shift::Down, 1, "AB/CD", "AD/CB", false},
                      ShiftCase{"SingleBlockStays", {"r.."}, Shift::Right, 0, "A..", "A..", false},
                      ShiftCase{"HoleInsideTheSpanRefuses", {"r.g"}, Shift::Left, 0, "A.B", "A.B", true},
                      ShiftCase{"HoleInsideTheColumnRefuses", {"r", ".", "g"}, Shift::Up, 0, "A/./B", "A/./B", true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ----------------------------------------------------------------------------- state machine

TEST_F(BoardTest, IsReadyForSlideOnlyAfterTheStartOfLevelCheckAndNotOnceDisabled) {
    CreateBoard(2);
    // Before the first build the board has no state at all, and that must read as not ready rather
    // than fail.
    EXPECT_FALSE(board->IsReadyForSlide());
    EXPECT_EQ(board->CurrentState(), nullptr);

    int readyCount = 0;
    struct Counter {
        int* count;
        void OnReadyForSlide() { ++*count; }
    } counter{&readyCount};
    board->onReadyForSlide.Subscribe<&Counter::OnReadyForSlide>(&counter);

    board->Build(MakeLevel({"rrgg", "rrgg", "bbyy", "bbyy"}, 2));
    // Four different colours give the starting check nothing to merge, so the board can settle in
    // the ready state.
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_EQ(board->StateName(), JellyBlocksController::StateReadyForSlide::kName);
    EXPECT_EQ(readyCount, 1);

    board->DisableActions();
    EXPECT_FALSE(board->IsReadyForSlide());
    EXPECT_TRUE(board->IsStateLocked());
    EXPECT_EQ(board->StateName(), JellyBlocksController::StateIdle::kName);

    // A locked board ignores every request, the state's name included.
    board->ChangeState(JellyBlocksController::StateKind::ReadyForSlide);
    board->StartSlideHorizontal(At(0, 0));
    EXPECT_EQ(board->StateName(), JellyBlocksController::StateIdle::kName);
    EXPECT_EQ(board->CurrentStateKind(), JellyBlocksController::StateKind::Idle);
    EXPECT_FALSE(board->IsReadyForSlide());
    // 120 frames give any request left over from before the lock time to act, and none may.
    Step(120);
    EXPECT_FALSE(board->IsReadyForSlide());
    EXPECT_EQ(readyCount, 1);

    // The next Build unlocks.
    board->Build(MakeLevel({"rrgg", "rrgg", "bbyy", "bbyy"}, 2));
    EXPECT_FALSE(board->IsStateLocked());
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_EQ(readyCount, 2);
    // The counter is local to this test, so it has to leave the event before it goes out of scope.
    board->onReadyForSlide.Unsubscribe<&Counter::OnReadyForSlide>(&counter);
}

TEST_F(BoardTest, ClearTwiceReturnsEachBlockOnce) {
    BuildFrozen({"rrgg", "rrgg", "bbyy", "bbyy"}, 2);
    TemplatePool<JellyBlock>& blocks = *board->JelliesBlockPool();
    TemplatePool<JellyView>& jellies = *board->JellyViewPool();
    ASSERT_EQ(blocks.OutOfPoolCount(), 4u);
    ASSERT_GT(jellies.OutOfPoolCount(), 0u);
    // The reference is used again after Clear. That works because the block goes back to the pool
    // instead of being destroyed, as the count of 4 in the pool shows.
    JellyBlock& first = At(0, 0);

    board->Clear();
    EXPECT_FALSE(board->IsStateLocked());
    EXPECT_EQ(board->StateName(), JellyBlocksController::StateIdle::kName);
    EXPECT_EQ(blocks.OutOfPoolCount(), 0u);
    EXPECT_EQ(blocks.InPoolCount(), 4u);
    EXPECT_EQ(jellies.OutOfPoolCount(), 0u);
    EXPECT_EQ(Letters(), "../..");
    EXPECT_EQ(board->CachedMergeBatches(), nullptr);
    // A block that left the board is not found; the public lookup keeps its (0, 0) answer.
    EXPECT_FALSE(board->TryFindMatrixIndexOfJellyBlock(first).has_value());
    // The answer 0:0 is also a real cell, so a caller that may hold a removed block needs the Try
    // variant to tell the two cases apart.
    EXPECT_EQ(board->FindMatrixIndexOfJellyBlock(first), (MatrixIndex{0, 0}));

    // The second call must find nothing left to give back. Returning a block twice would raise the
    // pool's count or log an error.
    board->Clear();
    EXPECT_EQ(blocks.InPoolCount(), 4u);
    EXPECT_FALSE((log.CountContaining(LogLevel::Error, "not out of this pool") > 0));
}

TEST_F(BoardTest, BuildOverABuiltBoardGivesTheOldBlocksBack) {
    BuildFrozen({"rrgg", "rrgg"}, 2);
    board->Build(MakeLevel({"bbyy", "bbyy"}, 2));
    // Stops the new board straight after the build, so the checks see the blocks as they were laid
    // out.
    board->DisableActions();
    EXPECT_EQ(board->JelliesBlockPool()->OutOfPoolCount(), 2u);
    // Still 2 after two builds of two blocks each, so the old blocks went back before the new ones
    // were taken. The other order would have created 4.
    EXPECT_EQ(board->JelliesBlockPool()->CreatedElementsCount(), 2);
    EXPECT_EQ(At(0, 0).GetColorTypeAt(MatrixIndex{0, 0}), JellyColorType::blue);
}

TEST_F(BoardTest, BadBlockWidthBuildsNoBoard) {
    CreateBoard(2);
    // The pool is prepared for width 2, but the level itself says 0. A field cannot be cut into
    // squares of no width, so the board stays at 0 by 0 and lookups still answer with no block.
    board->Build(MakeLevel({"rrgg", "rrgg"}, 0));
    EXPECT_EQ(board->BlocksColumnsCount(), 0);
    EXPECT_EQ(board->BlocksRowsCount(), 0);
    EXPECT_TRUE((log.CountContaining(LogLevel::Error, "blockWidth") > 0));
    EXPECT_EQ(board->FindBlockAt({0, 0}), nullptr);
}

TEST_F(BoardTest, SteadyIdleBoardAllocatesNothing) {
    CreateBoard(2);
    // No two neighbouring blocks share a colour, so once settled the board has no merge to work
    // on.
    board->Build(MakeLevel({"rrggbb", "rrggbb", "yyppgg", "yyppgg"}, 2));
    ASSERT_TRUE(SettleUntilReady());
    // Lets any work of the first ready frames finish before counting begins.
    Step(10);
    // Counts from here on, so only the 600 frames of the idle board are measured and not the build
    // or the settling.
    const AllocationScope scope;
    Step(600);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_TRUE(board->IsReadyForSlide());
}

} // namespace
} // namespace wg::test
