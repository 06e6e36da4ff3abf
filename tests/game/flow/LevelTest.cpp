/*
 * Tests a level's colour check, the clamping of its locked columns and rows, and the mapping from
 * cells to blocks. The levels are built in memory: the check tests go through MakeLevel, the
 * others fill a Level directly, and both turn plain rows of colours into the level's matrix type
 * through Matrix. The outcome of Check is read from the log lines the fixture captures, so those
 * tests compare exact texts. The other tests look at return values and fields and need no fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/Level.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using C = JellyColorType;

// The width comes from the first row alone, so rows of equal length are expected. With no rows the
// width is 0 and rows[0] is not touched. The size is given as columns, then rows.
ColorTypeMatrix Matrix(const ColorMatrix& rows) {
    ColorTypeMatrix m;
    m.colorMatrix.Resize({rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size())});
    for (size_t r = 0; r < rows.size(); ++r) m.colorMatrix.cells[r].row = rows[r];
    return m;
}

// Patterns keep their order, and that position is the number an error line prints after "Element".
Level MakeLevel(const ColorMatrix& field, std::vector<LevelGoal> goals, std::vector<ColorMatrix> patterns) {
    Level level;
    level.mainField = Matrix(field);
    level.goals = std::move(goals);
    for (const ColorMatrix& p : patterns) level.randomColorMatricesInEmptyBlock.push_back(Matrix(p));
    return level;
}

// Purple and nan are absent here, which the tests that expect errors rely on.
const ColorMatrix kField = {{C::red, C::red, C::blue, C::blue}, {C::green, C::green, C::yellow, C::yellow}};

class LevelColorCheck : public test::GameWorldTest {};

TEST_F(LevelColorCheck, CleanLevelSaysColorsAreOk) {
    const Level level = MakeLevel(kField, {{C::red, 2}, {C::blue, 1}}, {{{C::green, C::yellow}, {C::red, C::red}}});
    level.Check();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Colors are OK.");
}

TEST_F(LevelColorCheck, EveryMissingGoalColourIsLoggedAndTheRefillCheckIsSkipped) {
    // Goals 0 and 2 are missing from the field and goal 1 is present, so two lines are expected.
    // The all-purple pattern would add a third if patterns were still checked after a goal had
    // failed.
    const Level level = MakeLevel(kField, {{C::purple, 2}, {C::red, 1}, {C::nan, 1}},
                                  {{{C::purple, C::purple}, {C::purple, C::purple}}});
    level.Check();
    ASSERT_EQ(log.Lines().size(), 2u) << log.Joined();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Goal 0 has color \"purple\" that is not present in main field.");
    EXPECT_EQ(log.Lines()[1].text, "Goal 2 has color \"nan\" that is not present in main field.");
}

TEST_F(LevelColorCheck, RefillPatternWithAForeignColourIsLoggedByIndex) {
    // Element 0 is all red and passes. Element 1 gives red, purple, blue in scan order, so purple
    // is reported, and only once although it fills two cells.
    const Level level = MakeLevel(kField, {{C::red, 2}},
                                  {{{C::red, C::red}, {C::red, C::red}}, {{C::red, C::purple}, {C::blue, C::purple}}});
    level.Check();
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Element 1 has color \"purple\" that is not present in main field.");
}

TEST_F(LevelColorCheck, RefillPatternWhoseFirstMissingColourIsNanPasses) {
    // Only the first missing colour is looked at, and a missing nan is not an error.
    const Level level = MakeLevel(kField, {{C::red, 2}}, {{{C::nan, C::purple}, {C::red, C::red}}});
    level.Check();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Colors are OK.");
}

TEST(LevelColors, FindColorsInMatrixKeepsFirstAppearanceOrderWithNan) {
    const ColorTypeMatrix m = Matrix({{C::blue, C::nan, C::blue}, {C::red, C::nan, C::blue}});
    // The scan goes row by row, and repeats of blue and nan add nothing.
    EXPECT_EQ(Level::FindColorsInMatrix(m), (std::vector<C>{C::blue, C::nan, C::red}));
    EXPECT_EQ(Level::FindColorThatNotPresentInMainList({C::red, C::blue}, {C::blue, C::green, C::yellow}), C::green);
    // With nothing missing the result is nan, the same value a missing nan gives, so a caller
    // cannot tell the two cases apart.
    EXPECT_EQ(Level::FindColorThatNotPresentInMainList({C::red, C::blue}, {C::blue, C::red}), C::nan);
}

TEST(LevelLocks, ValidateClampsIntoTheBlockLines) {
    Level level;
    level.mainField = Matrix(ColorMatrix(4, std::vector<C>(6, C::red))); // 6 x 4 cells: 3 x 2 blocks
    // Three block columns allow 0 to 2, so 7 becomes 2 and -1 becomes 0. Two block rows allow 0 to
    // 1, so 2 becomes 1 and -3 becomes 0.
    level.lockedColumnIndexes = {7, -1, 1};
    level.lockedRowIndexes = {2, -3, 0};
    level.ValidateLockedColumns();
    level.ValidateLockedRows();
    EXPECT_EQ(level.lockedColumnIndexes, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(level.lockedRowIndexes, (std::vector<int32_t>{1, 0, 0}));

    level.blockWidth = 0; // no blocks to clamp into: left alone rather than divided by zero
    level.lockedColumnIndexes = {7};
    level.ValidateLockedColumns();
    EXPECT_EQ(level.lockedColumnIndexes, std::vector<int32_t>{7});
}

TEST(LevelGeometry, LeftoverCellsAreDroppedAndAnyNanMakesAHole) {
    Level level;
    // The one width serves both directions: 7 / 3 and 6 / 3 each give 2 whole blocks.
    level.blockWidth = 3;
    // 7 x 6 cells: a 2 x 2 board; column 6 belongs to no block.
    ColorMatrix field(6, std::vector<C>(7, C::red));
    field[4][4] = C::nan;    // one uncovered cell: block (1, 1) is a hole
    // Block positions are column first while the field is indexed row first, so rows 0 to 2 with
    // columns 3 to 5 make block (1, 0).
    for (int r = 0; r < 3; ++r)
        for (int c = 3; c < 6; ++c) field[static_cast<size_t>(r)][static_cast<size_t>(c)] = C::nan; // (1, 0)
    field[0][6] = C::green; // dropped column
    field[1][1] = C::blue;
    level.mainField = Matrix(field);
    EXPECT_EQ(level.BlocksSize(), (MatrixSize{2, 2}));
    EXPECT_FALSE(level.IsHole({0, 0}));
    EXPECT_TRUE(level.IsHole({1, 0}));
    EXPECT_FALSE(level.IsHole({0, 1}));
    EXPECT_TRUE(level.IsHole({1, 1}));
    EXPECT_TRUE(level.IsHole({2, 0})) << "outside the board";
    EXPECT_TRUE(level.IsHole({-1, 0}));
    EXPECT_EQ(level.BlockColorMatrix({0, 0}),
              (ColorMatrix{{C::red, C::red, C::red}, {C::red, C::blue, C::red}, {C::red, C::red, C::red}}));
    EXPECT_TRUE(level.BlockColorMatrix({2, 1}).empty());
}

} // namespace
} // namespace wg
