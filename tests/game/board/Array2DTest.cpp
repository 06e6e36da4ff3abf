/*
 * Checks the serialisable colour grid: its default size, cell addressing, the two ways of changing
 * its size and its answer to bad indices. The grid keeps its size apart from its rows, so the two
 * can disagree, and several tests bring that about on purpose. Failed accesses are observed
 * through the fixture's log, where each one adds an error.
 */
#include "game/board/Array2D.h"

#include <gtest/gtest.h>

#include "game/board/ColorTypeMatrix.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using C = JellyColorType;

class Array2DTest : public test::GameWorldTest {};

TEST_F(Array2DTest, FreshGridIsThreeByThreeOfEmptyCells) {
    const Array2DJellyColorType grid;
    EXPECT_EQ(grid.GridSize(), glm::ivec2(3, 3));
    ASSERT_EQ(grid.cells.size(), 3u);
    for (const auto& row : grid.cells) EXPECT_EQ(row.Count(), 3);
    EXPECT_EQ(grid.GetCell(2, 2), C::nan);
}

TEST_F(Array2DTest, GetCellTakesColumnThenRow) {
    Array2DJellyColorType grid;
    // Sizes are given as columns, then rows. Using 4 by 2 rather than a square makes swapped
    // indices show up.
    grid.Resize({4, 2});
    // Cell (x, y) holds the value y * 4 + x, so every cell reads apart.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(grid.SetCell(x, y, static_cast<C>(y * 4 + x)));
    EXPECT_EQ(grid.GetCell(3, 0), static_cast<C>(3));
    EXPECT_EQ(grid.GetCell(0, 1), static_cast<C>(4));
    EXPECT_EQ(grid.GetCell(3, 1), static_cast<C>(7));
    // A row is indexed by column: 1 * 4 + 2 = 6. GetCells below uses the same row-first order, the
    // reverse of GetCell.
    EXPECT_EQ(grid.GetCellRow(1)->row[2], static_cast<C>(6));

    const auto cells = grid.GetCells();
    // ASSERT rather than EXPECT, so that a wrong size ends the test before the indexing below runs
    // out of bounds.
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_EQ(cells[0].size(), 4u);
    EXPECT_EQ(cells[1][2], static_cast<C>(6));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Array2DTest, SetGridSizeLeavesTheRowsAlone) {
    Array2DJellyColorType grid;
    grid.SetCell(1, 1, C::green);
    // Only the stated size changes: three rows of three cells remain under a size of 4 by 2.
    grid.SetGridSize({4, 2});
    EXPECT_EQ(grid.GridSize(), glm::ivec2(4, 2));
    EXPECT_EQ(grid.cells.size(), 3u);
    EXPECT_EQ(grid.GetCell(1, 1), C::green);
    // The fourth column lies inside the new size but no row holds it yet.
    EXPECT_EQ(grid.GetCell(3, 0), C::nan);
    // The one error comes from reading (3, 0); the read of (1, 1) succeeded silently.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(Array2DTest, ResizeKeepsTheCellsThatStillFit) {
    Array2DJellyColorType grid;
    grid.SetCell(0, 0, C::red);
    grid.SetCell(2, 2, C::blue);
    // One column fewer and one row more: (2, 2) falls away with the third column, and the new
    // fourth row starts out as nan.
    grid.Resize({2, 4});
    EXPECT_EQ(grid.GetCell(0, 0), C::red);
    EXPECT_EQ(grid.GetCell(1, 3), C::nan);
    EXPECT_FALSE(grid.HasCell(2, 2));
    // A negative width is clamped to 0 while the height still applies, leaving two rows without
    // cells.
    grid.Resize({-1, 2});
    EXPECT_EQ(grid.GridSize(), glm::ivec2(0, 2));
    EXPECT_TRUE(grid.GetCells()[1].empty());
}

TEST_F(Array2DTest, CellsOutsideTheGridAreReportedNotRead) {
    Array2DJellyColorType grid;
    grid.cells[1].row.resize(1); // a short row, as a hand-edited file can make it
    // Four cells lie one step outside each edge; the last, (1, 1), is inside the 3 by 3 size but
    // beyond the shortened row.
    for (const glm::ivec2 cell : {glm::ivec2(-1, 0), glm::ivec2(0, -1), glm::ivec2(3, 0), glm::ivec2(0, 3),
                                  glm::ivec2(1, 1)}) {
        log.Clear();
        EXPECT_EQ(grid.GetCell(cell.x, cell.y), C::nan);
        EXPECT_FALSE(grid.SetCell(cell.x, cell.y, C::red));
        // One error from the read and one from the write. The log is cleared for each cell, so the
        // count does not add up.
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(grid.GetCellRow(3), nullptr);
    EXPECT_EQ(grid.GetCellRow(-1), nullptr);
    // GetCells stays rectangular: the missing cell reads as empty.
    log.Clear();
    const auto cells = grid.GetCells();
    ASSERT_EQ(cells[1].size(), 3u);
    EXPECT_EQ(cells[1][1], C::nan);
}

TEST_F(Array2DTest, ColorTypeMatrixGivesRowsTopToBottom) {
    ColorTypeMatrix pattern;
    // Two columns and three rows, so the result has three rows of two, and cell (0, 2) becomes the
    // first entry of the last row.
    pattern.colorMatrix.Resize({2, 3});
    pattern.colorMatrix.SetCell(1, 0, C::yellow);
    pattern.colorMatrix.SetCell(0, 2, C::purple);
    const ColorMatrix expected = {{C::nan, C::yellow}, {C::nan, C::nan}, {C::purple, C::nan}};
    EXPECT_EQ(pattern.ToColorMatrix(), expected);
}

} // namespace
} // namespace wg
