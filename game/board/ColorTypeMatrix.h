#pragma once
// A colour pattern asset: a level's main field or one of its refill patterns.
#include <vector>

#include "game/board/Array2D.h"
#include "game/board/JellyColorType.h"

namespace wg {

// The in-memory colour matrix handed between board parts: matrix[rowIndex][columnIndex].
using ColorMatrix = std::vector<std::vector<JellyColorType>>;

struct ColorTypeMatrix {
    Array2DJellyColorType colorMatrix;

    // Rows top to bottom, gridSize.y of them, each gridSize.x long.
    ColorMatrix ToColorMatrix() const { return colorMatrix.GetCells(); }
};

} // namespace wg
