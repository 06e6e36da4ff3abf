/*
 * Bounds-checked reads of a colour matrix, with IsInside as the one test the other two rely on.
 */
#include "game/board/GameExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {

bool GameExtensions::IsInside(const ColorMatrix& colorMatrix, MatrixIndex index) {
    if (index.rowIndex < 0 || index.columnIndex < 0) return false;
    const auto row = static_cast<std::size_t>(index.rowIndex);
    if (row >= colorMatrix.size()) return false;
    // Measured against this row's own length, since rows may differ: in a matrix with rows of 3
    // and 2 cells, column 2 is inside row 0 but outside row 1.
    return static_cast<std::size_t>(index.columnIndex) < colorMatrix[row].size();
}

JellyColorType GameExtensions::GetColorAt(const ColorMatrix& colorMatrix, MatrixIndex index) {
    if (!IsInside(colorMatrix, index)) {
        Log::Error(TextFormat::Concat("GetColorAt: cell ", index.ToString(), " is outside the colour matrix"));
        return JellyColorType::nan;
    }
    return colorMatrix[static_cast<std::size_t>(index.rowIndex)][static_cast<std::size_t>(index.columnIndex)];
}

bool GameExtensions::IsColorsEqual(const ColorMatrix& colorMatrix, MatrixIndex cellIndex, MatrixIndex compareCellIndex) {
    // Tested before the reads, so comparing an edge cell with a neighbour beyond the matrix gives
    // false without GetColorAt logging an error.
    if (!IsInside(colorMatrix, cellIndex) || !IsInside(colorMatrix, compareCellIndex)) return false;
    return GetColorAt(colorMatrix, cellIndex) == GetColorAt(colorMatrix, compareCellIndex);
}

} // namespace wg
