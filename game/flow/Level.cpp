/*
 * Works out a level's block geometry from its cell field and runs the designer checks on its
 * colours. IsHole and BlockColorMatrix first test the block index against BlocksSize, then read
 * cells through FieldColorAt, which answers nan for a missing cell, so a short row turns its
 * square into a hole. The checks compare the colour lists built by FindColorsInMatrix and log each
 * mismatch.
 */
#include "game/flow/Level.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg {

namespace {

void ClampInto(std::vector<int32_t>& indexes, int32_t max) {
    for (int32_t& v : indexes) {
        if (v < 0) v = 0;
        else if (v > max) v = max;
    }
}

std::string ColorMissingMessage(const char* what, int index, JellyColorType color) {
    return std::string(what) + " " + TextFormat::ToText(index) + " has color \"" + TextFormat::ToText(color) +
           "\" that is not present in main field.";
}

} // namespace

int32_t Level::BlocksColumnsCount() const {
    const int32_t width = mainField.colorMatrix.gridSize.x;
    // Integer division keeps whole blocks only: 7 cells at blockWidth 2 give 3 block columns and
    // leave the seventh cell column out. Testing blockWidth first also prevents a division by
    // zero.
    return blockWidth >= 1 && width > 0 ? width / blockWidth : 0;
}

int32_t Level::BlocksRowsCount() const {
    const int32_t height = mainField.colorMatrix.gridSize.y;
    return blockWidth >= 1 && height > 0 ? height / blockWidth : 0;
}

JellyColorType Level::FieldColorAt(int32_t column, int32_t row) const {
    // Quietly nan: the checks probe cells of hand-built levels whose rows may be short.
    if (!mainField.colorMatrix.HasCell(column, row)) return JellyColorType::nan;
    // The row pointer is dereferenced without a test of its own; the HasCell check above is what
    // allows it.
    return (*mainField.colorMatrix.GetCellRow(row))[column];
}

bool Level::IsHole(MatrixIndex blockIndex) const {
    if (!BlocksSize().Contains(blockIndex)) return true;
    // From block index to cell: with blockWidth 2, block column 2, row 1 starts at cell column 4,
    // row 2.
    const int32_t left = blockIndex.columnIndex * blockWidth;
    const int32_t top = blockIndex.rowIndex * blockWidth;
    for (int32_t i = 0; i < blockWidth; ++i)
        for (int32_t j = 0; j < blockWidth; ++j)
            if (FieldColorAt(left + j, top + i) == JellyColorType::nan) return true;
    return false;
}

ColorMatrix Level::BlockColorMatrix(MatrixIndex blockIndex) const {
    if (!BlocksSize().Contains(blockIndex)) return {};
    const int32_t left = blockIndex.columnIndex * blockWidth;
    const int32_t top = blockIndex.rowIndex * blockWidth;
    ColorMatrix out(static_cast<size_t>(blockWidth));
    for (int32_t i = 0; i < blockWidth; ++i) {
        auto& row = out[static_cast<size_t>(i)];
        row.reserve(static_cast<size_t>(blockWidth));
        for (int32_t j = 0; j < blockWidth; ++j) row.push_back(FieldColorAt(left + j, top + i));
    }
    return out;
}

void Level::Check() const {
    // The && stops at a failed goal check, so the refill patterns are neither examined nor logged
    // until the goal colours are right.
    if (IsGoalColorsOK() && IsColorsInMatricesOkForGame()) Log::Info("Colors are OK.");
}

bool Level::IsGoalColorsOK() const {
    const std::vector<JellyColorType> mainColors = FindColorsInMatrix(mainField);
    bool ok = true;
    for (size_t i = 0; i < goals.size(); ++i) {
        const JellyColorType color = goals[i].colorType;
        if (std::find(mainColors.begin(), mainColors.end(), color) != mainColors.end()) continue;
        Log::Error(GoalColorMissingMessage(static_cast<int>(i), color));
        ok = false;
    }
    return ok;
}

bool Level::IsColorsInMatricesOkForGame() const {
    const std::vector<JellyColorType> mainColors = FindColorsInMatrix(mainField);
    bool ok = true;
    for (size_t i = 0; i < randomColorMatricesInEmptyBlock.size(); ++i) {
        // The search ends at the first missing colour, so a pattern that lacks several gets a
        // single error.
        const JellyColorType missing =
            FindColorThatNotPresentInMainList(mainColors, FindColorsInMatrix(randomColorMatricesInEmptyBlock[i]));
        if (missing == JellyColorType::nan) continue;
        Log::Error(ElementColorMissingMessage(static_cast<int>(i), missing));
        ok = false;
    }
    return ok;
}

std::vector<JellyColorType> Level::FindColorsInMatrix(const ColorTypeMatrix& matrix) {
    // The linear search keeps the order of first appearance, which decides which missing colour is
    // reported.
    std::vector<JellyColorType> colors;
    for (const auto& cellRow : matrix.colorMatrix.cells)
        for (JellyColorType color : cellRow.row)
            if (std::find(colors.begin(), colors.end(), color) == colors.end()) colors.push_back(color);
    return colors;
}

JellyColorType Level::FindColorThatNotPresentInMainList(const std::vector<JellyColorType>& mainColors,
                                                        const std::vector<JellyColorType>& compareColors) {
    for (JellyColorType color : compareColors)
        if (std::find(mainColors.begin(), mainColors.end(), color) == mainColors.end()) return color;
    return JellyColorType::nan;
}

std::string Level::GoalColorMissingMessage(int index, JellyColorType color) {
    return ColorMissingMessage("Goal", index, color);
}

std::string Level::ElementColorMissingMessage(int index, JellyColorType color) {
    return ColorMissingMessage("Element", index, color);
}

void Level::ValidateLockedColumns() {
    if (blockWidth < 1) return;
    // Six cell columns at blockWidth 2 make 3 block columns, so the last index is 2: a stored -1
    // becomes 0 and a stored 5 becomes 2. Duplicates that this creates stay in the list.
    ClampInto(lockedColumnIndexes, mainField.colorMatrix.gridSize.x / blockWidth - 1);
}

void Level::ValidateLockedRows() {
    if (blockWidth < 1) return;
    ClampInto(lockedRowIndexes, mainField.colorMatrix.gridSize.y / blockWidth - 1);
}

} // namespace wg
