#pragma once
// The level record: everything a level designer sets on a level.
//
// Board geometry, shared by the board and the content checks:
// - The field is cut into square blocks of blockWidth x blockWidth cells, starting at the top-left
//   cell. Block (c, r) covers field columns c*bw .. c*bw+bw-1 and rows r*bw .. r*bw+bw-1. Cells to
//   the right of the last whole block column or below the last whole block row belong to no block
//   and are dropped.
// - A hole is a block-sized square with at least one `nan` cell: no block stands there.
// - Every other square is a block, built with a jelly over every cell.
// - Locked row and column indexes count block lines, not cells.
#include <cstdint>
#include <string>
#include <vector>

#include "game/board/ColorTypeMatrix.h"
#include "game/board/JellyColorType.h"
#include "game/board/MatrixIndex.h"
#include "game/flow/LevelGoal.h"

namespace wg {

struct Level {
    static constexpr int32_t defaultBlockWidth = 2;

    // What a level may hold; beyond these the checks report an error rather than the game
    // building a board that runs for minutes or does not fit the screen.
    // Rows, and cells per row, of any colour matrix in the file (the loader's limit).
    static constexpr int32_t maxMatrixCells = 64;
    // Cells across and down of the board's whole blocks: what the portrait screen shows whole.
    static constexpr int32_t maxBoardCells = 15;
    // One goal per colour.
    static constexpr size_t maxGoals = 5;
    static constexpr size_t maxRefillPatterns = 64;

    // Each time the refill order starts over, a draw r in [0, 1] at or above this orders the refill
    // patterns to suit the open goals; below it they are shuffled.
    float difficulty = 0.0f;
    int32_t maxMovesCount = 0;
    std::vector<LevelGoal> goals;
    std::vector<int32_t> lockedColumnIndexes;
    std::vector<int32_t> lockedRowIndexes;
    int32_t blockWidth = defaultBlockWidth;
    ColorTypeMatrix mainField;
    std::vector<ColorTypeMatrix> randomColorMatricesInEmptyBlock;

    // Whole blocks across and down; 0 when blockWidth is below 1.
    int32_t BlocksColumnsCount() const;
    int32_t BlocksRowsCount() const;
    MatrixSize BlocksSize() const { return {BlocksColumnsCount(), BlocksRowsCount()}; }
    // True for an all-nan square and for any index outside the board.
    bool IsHole(MatrixIndex blockIndex) const;
    // The square's colours, [row][column] within the block; empty for an index outside the board.
    ColorMatrix BlockColorMatrix(MatrixIndex blockIndex) const;
    // A field cell by (column, row); nan where the field has no such cell.
    JellyColorType FieldColorAt(int32_t column, int32_t row) const;

    // Designer checks; the running game never calls them. Check() writes "Colors are OK." when
    // every goal colour is on the field and, after that, every refill pattern's colours are.
    void Check() const;
    // Logs one error per goal whose colour is not on the main field; every goal is examined.
    bool IsGoalColorsOK() const;
    // Logs one error per refill pattern whose first colour missing from the main field is a real
    // colour (a missing nan is let through).
    bool IsColorsInMatricesOkForGame() const;
    // Distinct colours row by row in order of first appearance, nan included when present.
    static std::vector<JellyColorType> FindColorsInMatrix(const ColorTypeMatrix& matrix);
    // The first of compareColors not in mainColors; nan when there is none.
    static JellyColorType FindColorThatNotPresentInMainList(const std::vector<JellyColorType>& mainColors,
                                                            const std::vector<JellyColorType>& compareColors);
    static std::string GoalColorMissingMessage(int index, JellyColorType color);
    static std::string ElementColorMissingMessage(int index, JellyColorType color);

    // Editor clamping of the locked lists into the board: below 0 becomes 0, past the last block
    // line becomes the last. Nothing happens while blockWidth is below 1.
    void ValidateLockedColumns();
    void ValidateLockedRows();
};

} // namespace wg
