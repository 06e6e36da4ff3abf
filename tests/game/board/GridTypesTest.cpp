/*
 * Pins down the small value types of the board: cell indices, axis ranges, colours, slide states
 * and bounds, and the colour matrix lookups. An index is written column first, while the matrix is
 * stored row first, and several cases exist to catch a mix-up of the two. Text forms are checked
 * exactly, because colour names are read from files and the others appear in logs. The matrix
 * tests also watch the log, since a direct read outside the matrix is reported while a comparison
 * of neighbours stays silent.
 */
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "engine/core/TextFormat.h"
#include "game/board/GameExtensions.h"
#include "game/board/JellyColorType.h"
#include "game/board/MatrixIndex.h"
#include "game/board/SlideBounds.h"
#include "game/board/SlideState.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// Rows count downwards, so the cell above has the smaller row and may be -1. Neighbour arithmetic
// does not clamp; Contains decides whether the cell exists.
TEST(MatrixIndex, NeighboursAndArithmetic) {
    const MatrixIndex origin{0, 0};
    EXPECT_EQ(origin.AboveIndex(), (MatrixIndex{0, -1}));
    EXPECT_EQ(origin.LeftIndex(), (MatrixIndex{-1, 0}));
    EXPECT_EQ(origin.BelowIndex(), (MatrixIndex{0, 1}));
    EXPECT_EQ(origin.RightIndex(), (MatrixIndex{1, 0}));
    EXPECT_EQ((MatrixIndex{3, 1} - MatrixIndex{1, 1}), (MatrixIndex{2, 0}));
    EXPECT_EQ((MatrixIndex{1, 2} + MatrixIndex{0, 1}), (MatrixIndex{1, 3}));
    EXPECT_NE((MatrixIndex{1, 2}), (MatrixIndex{2, 1})) << "column and row are not interchangeable";
    EXPECT_FALSE((MatrixSize{3, 2}.Contains(origin.AboveIndex())));
    // A size of 3 by 2 holds columns 0 to 2 and rows 0 to 1, so column 3 is the first one outside
    // and 2:1 is the last cell inside.
    EXPECT_FALSE((MatrixSize{3, 2}.Contains(MatrixIndex{3, 0})));
    EXPECT_TRUE((MatrixSize{3, 2}.Contains(MatrixIndex{2, 1})));
}

TEST(MatrixIndex, PrintsQuotedColumnThenRow) {
    EXPECT_EQ((MatrixIndex{2, 0}.ToString()), "\"2:0\"");
    EXPECT_EQ(TextFormat::ToText(MatrixIndex{-1, 12}), "\"-1:12\"");
}

TEST(MatrixIndex, HashesColumnAndRowApart) {
    // Mirrored pairs such as 1:2 and 2:1 must stay separate keys, and so must pairs with a
    // negative part.
    const std::unordered_set<MatrixIndex> set = {{1, 2}, {2, 1}, {0, -1}, {-1, 0}};
    EXPECT_EQ(set.size(), 4u);
}

TEST(AxisMatrixRange, CoveringPutsTheSmallerEndFirst) {
    // The second argument is a signed offset from the first, not an end. 2 with 1 covers 2 to 3,
    // and 2 with -2 covers 0 to 2. Both ends belong to the range, so an offset of 0 still covers
    // one cell.
    EXPECT_EQ(AxisMatrixRange::Covering(2, 1), (AxisMatrixRange{2, 3}));
    EXPECT_EQ(AxisMatrixRange::Covering(2, -2), (AxisMatrixRange{0, 2}));
    EXPECT_EQ(AxisMatrixRange::Covering(1, 0), (AxisMatrixRange{1, 1}));
    EXPECT_TRUE((AxisMatrixRange{0, 2}.Contains(2)));
    EXPECT_FALSE((AxisMatrixRange{0, 2}.Contains(3)));
}

TEST(JellyColorType, NamesRoundTripAndAnUnsetColourIsNone) {
    // Files name colours; the only number that matters is that an unset colour is no colour.
    EXPECT_EQ(JellyColorType{}, JellyColorType::nan);
    struct Row {
        JellyColorType color;
        const char* name;
    };
    const Row rows[] = {{JellyColorType::nan, "nan"},       {JellyColorType::red, "red"},
                        {JellyColorType::green, "green"},   {JellyColorType::purple, "purple"},
                        {JellyColorType::yellow, "yellow"}, {JellyColorType::blue, "blue"}};
    // Each name must survive the way to text and back, because a colour that prints one way and
    // parses another would break level files.
    for (const Row& row : rows) {
        EXPECT_EQ(EnumName(row.color), row.name);
        EXPECT_EQ(ParseJellyColorType(row.name), row.color);
        EXPECT_EQ(TextFormat::ToText(row.color), row.name);
        EXPECT_TRUE(IsValid(row.color));
    }
}

TEST(JellyColorType, UnknownNamesAndValuesAreNotColours) {
    // Parsing is exact: other letter case, a leading space, digits and the empty string give no
    // value, rather than falling back to the unset colour.
    for (const char* name : {"", "Red", "RED", " red", "orange", "0", "none"})
        EXPECT_FALSE(ParseJellyColorType(name).has_value()) << name;
    // A value outside the named colours prints as its number, so a log line still shows what was
    // there.
    const auto outside = static_cast<JellyColorType>(9);
    EXPECT_FALSE(IsValid(outside));
    EXPECT_EQ(TextFormat::ToText(outside), "9");
}

TEST(SlideTypes, NamesForLogsAndBoundsInTheOrderCallersWriteThem) {
    // No number of a slide state is stored or compared anywhere, so only the names are a contract.
    EXPECT_EQ(TextFormat::ToText(SlideState::None), "None");
    EXPECT_EQ(TextFormat::ToText(SlideState::Vertical), "Vertical");
    EXPECT_EQ(TextFormat::ToText(SlideState::Horizontal), "Horizontal");
    const SlideBounds bounds;
    EXPECT_EQ(bounds, (SlideBounds{0, 0, 0, 0}));
    // Callers fill the bounds by position, so reordering the fields would swap edges without a
    // compile error. Four different values make such a swap visible.
    const SlideBounds ordered{1, 2, 3, 4};
    EXPECT_EQ(ordered.Top, 1.0f);
    EXPECT_EQ(ordered.Bottom, 2.0f);
    EXPECT_EQ(ordered.Left, 3.0f);
    EXPECT_EQ(ordered.Right, 4.0f);
}

class GameExtensionsTest : public test::GameWorldTest {
protected:
    using C = JellyColorType;
    // Two rows; the second is short, as a hand-edited file can make it.
    const ColorMatrix matrix = {{C::red, C::red, C::nan}, {C::nan, C::blue}};
};

TEST_F(GameExtensionsTest, ReadsRowThenColumn) {
    // Index 1:0 is column 1 of row 0, which is red. Read the other way round it would be row 1,
    // column 0, which is empty.
    EXPECT_EQ(GameExtensions::GetColorAt(matrix, {1, 0}), C::red);
    EXPECT_EQ(GameExtensions::GetColorAt(matrix, {1, 1}), C::blue);
    EXPECT_EQ(GameExtensions::GetColorAt(matrix, {2, 0}), C::nan);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameExtensionsTest, OutsideCellsReadAsEmptyAndAreReported) {
    // 2:1 fits the first row's three cells but not the second row's two, so the width has to be
    // checked for the row being read.
    for (MatrixIndex outside : {MatrixIndex{-1, 0}, MatrixIndex{0, -1}, MatrixIndex{2, 1}, MatrixIndex{0, 2}}) {
        log.Clear();
        EXPECT_FALSE(GameExtensions::IsInside(matrix, outside));
        EXPECT_EQ(GameExtensions::GetColorAt(matrix, outside), C::nan);
        // The log is cleared for each cell, so this asks for exactly one error, naming that very
        // cell.
        EXPECT_EQ(log.CountContaining(LogLevel::Error, outside.ToString()), 1u);
    }
}

TEST_F(GameExtensionsTest, ColoursEqual) {
    struct Row {
        MatrixIndex a, b;
        bool equal;
    };
    // In the fourth row 0:1 is empty, and a read of 2:1 also gives the empty colour. The two must
    // still differ, so being inside has to be checked before the colours are compared.
    const Row rows[] = {
        {{0, 0}, {1, 0}, true},   // red, red
        {{0, 0}, {1, 1}, false},  // red, blue
        {{2, 0}, {0, 1}, true},   // two empty cells
        {{0, 1}, {2, 1}, false},  // the second is outside the short row
        {{0, 0}, {0, -1}, false}, // outside above
    };
    for (const Row& row : rows)
        EXPECT_EQ(GameExtensions::IsColorsEqual(matrix, row.a, row.b), row.equal)
            << row.a.ToString() << " " << row.b.ToString();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a neighbour check outside the matrix is not an error";
}

} // namespace
} // namespace wg
