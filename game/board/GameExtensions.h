#pragma once
#include "game/board/ColorTypeMatrix.h"
#include "game/board/MatrixIndex.h"

namespace wg {

struct GameExtensions {
    // False for negative indexes, missing rows and short rows.
    static bool IsInside(const ColorMatrix& colorMatrix, MatrixIndex index);
    // matrix[row][column]; a cell outside the matrix reads as nan and is reported.
    static JellyColorType GetColorAt(const ColorMatrix& colorMatrix, MatrixIndex index);
    // Two empty cells count as equal; a cell outside the matrix equals nothing.
    static bool IsColorsEqual(const ColorMatrix& colorMatrix, MatrixIndex cellIndex, MatrixIndex compareCellIndex);
};

} // namespace wg
