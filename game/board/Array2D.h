#pragma once
// The designer-editable 2D grid: gridSize (x columns, y rows) and one CellRow per grid row.
// Changing gridSize alone does not resize the rows (Resize does both), so reads check the rows
// they touch: a cell outside the grid or missing from a short row reads as the default value and
// is reported, never read out of bounds.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/board/JellyColorType.h"

namespace wg {

template <class T>
class Array2D {
public:
    static constexpr int defaultGridSize = 3;

    struct CellRow {
        std::vector<T> row = std::vector<T>(defaultGridSize);

        int Count() const { return static_cast<int>(row.size()); }
        bool Has(int i) const { return i >= 0 && i < Count(); }
        // Unchecked, like any indexer: check with Has first.
        T& operator[](int i) { return row[static_cast<std::size_t>(i)]; }
        const T& operator[](int i) const { return row[static_cast<std::size_t>(i)]; }
    };

    glm::ivec2 gridSize{defaultGridSize, defaultGridSize};
    // Editor presentation only.
    glm::ivec2 cellSize{0, 0};
    std::vector<CellRow> cells = std::vector<CellRow>(defaultGridSize);

    glm::ivec2 GridSize() const { return gridSize; }
    void SetGridSize(glm::ivec2 size) { gridSize = size; }

    // Sets the size and reshapes the rows to it, keeping the cells that still fit.
    void Resize(glm::ivec2 size) {
        gridSize = glm::max(size, glm::ivec2(0));
        cells.resize(static_cast<std::size_t>(gridSize.y));
        for (CellRow& r : cells) r.row.resize(static_cast<std::size_t>(gridSize.x));
    }

    // The row object for grid row idx, or nullptr when there is none.
    CellRow* GetCellRow(int idx) {
        return idx >= 0 && idx < static_cast<int>(cells.size()) ? &cells[static_cast<std::size_t>(idx)] : nullptr;
    }
    const CellRow* GetCellRow(int idx) const {
        return idx >= 0 && idx < static_cast<int>(cells.size()) ? &cells[static_cast<std::size_t>(idx)] : nullptr;
    }

    bool HasCell(int x, int y) const {
        if (x < 0 || y < 0 || x >= gridSize.x || y >= gridSize.y) return false;
        const CellRow* r = GetCellRow(y);
        return r != nullptr && r->Has(x);
    }

    // x is the column, y the row.
    T GetCell(int x, int y) const {
        if (!HasCell(x, y)) {
            ReportMissing(x, y);
            return T{};
        }
        return (*GetCellRow(y))[x];
    }

    // False (and reported) when the cell does not exist.
    bool SetCell(int x, int y, T value) {
        if (!HasCell(x, y)) {
            ReportMissing(x, y);
            return false;
        }
        (*GetCellRow(y))[x] = value;
        return true;
    }

    // [gridSize.y][gridSize.x], element [y][x] = GetCell(x, y).
    std::vector<std::vector<T>> GetCells() const {
        const int width = gridSize.x > 0 ? gridSize.x : 0;
        const int height = gridSize.y > 0 ? gridSize.y : 0;
        std::vector<std::vector<T>> out(static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            auto& row = out[static_cast<std::size_t>(y)];
            row.reserve(static_cast<std::size_t>(width));
            for (int x = 0; x < width; ++x) row.push_back(GetCell(x, y));
        }
        return out;
    }

private:
    void ReportMissing(int x, int y) const {
        Log::Error(TextFormat::Concat("Array2D: no cell at column ", x, ", row ", y, " in a ", gridSize.x, " x ",
                                      gridSize.y, " grid"));
    }
};

// The container the game's colour grids use.
using Array2DJellyColorType = Array2D<JellyColorType>;

} // namespace wg
