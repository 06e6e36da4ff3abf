#pragma once
// Integer grid coordinates: column first, row second; row 0 is the top row, column 0 the left one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace wg {

struct MatrixIndex {
    int32_t columnIndex = 0;
    int32_t rowIndex = 0;

    // Neighbours; they may lie outside the grid, callers check.
    MatrixIndex AboveIndex() const { return {columnIndex, rowIndex - 1}; }
    MatrixIndex BelowIndex() const { return {columnIndex, rowIndex + 1}; }
    MatrixIndex LeftIndex() const { return {columnIndex - 1, rowIndex}; }
    MatrixIndex RightIndex() const { return {columnIndex + 1, rowIndex}; }

    // "\"2:0\"" for column 2, row 0: quoted so that it stands out in log lines.
    std::string ToString() const;

    friend MatrixIndex operator+(MatrixIndex a, MatrixIndex b) {
        return {a.columnIndex + b.columnIndex, a.rowIndex + b.rowIndex};
    }
    friend MatrixIndex operator-(MatrixIndex a, MatrixIndex b) {
        return {a.columnIndex - b.columnIndex, a.rowIndex - b.rowIndex};
    }
    friend bool operator==(MatrixIndex, MatrixIndex) = default;
};

// Columns and rows.
struct MatrixSize {
    int32_t width = 0;
    int32_t height = 0;

    bool Contains(MatrixIndex index) const {
        return index.columnIndex >= 0 && index.rowIndex >= 0 && index.columnIndex < width && index.rowIndex < height;
    }
    friend bool operator==(MatrixSize, MatrixSize) = default;
};

// Inclusive ends of a run of cells along one row or one column.
struct MatrixRange {
    MatrixIndex From;
    MatrixIndex To;
    friend bool operator==(const MatrixRange&, const MatrixRange&) = default;
};

// An inclusive span along one axis; whoever builds it passes the smaller end as From.
struct AxisMatrixRange {
    int32_t From = 0;
    int32_t To = 0;

    // The span covered by a run that starts at `index` and extends by `extent` (either sign).
    static AxisMatrixRange Covering(int32_t index, int32_t extent) {
        const int32_t end = index + extent;
        return index <= end ? AxisMatrixRange{index, end} : AxisMatrixRange{end, index};
    }
    bool Contains(int32_t value) const { return value >= From && value <= To; }
    friend bool operator==(const AxisMatrixRange&, const AxisMatrixRange&) = default;
};

} // namespace wg

template <>
struct std::hash<wg::MatrixIndex> {
    std::size_t operator()(const wg::MatrixIndex& index) const noexcept {
        const auto c = static_cast<uint32_t>(index.columnIndex);
        const auto r = static_cast<uint32_t>(index.rowIndex);
        return std::hash<uint64_t>{}((static_cast<uint64_t>(c) << 32) | r);
    }
};
