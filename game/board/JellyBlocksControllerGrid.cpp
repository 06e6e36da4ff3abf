// Grid queries, layout and the one-cell rotations of a row or column.
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/board/JellyBlocksController.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

// Indexes off the board give nullptr, which lets the neighbour search and the line scans ask for
// any cell without testing the edges first. An empty cell gives the same answer.
JellyBlock* JellyBlocksController::FindBlockAt(MatrixIndex matrixIndex) const {
    if (!MatrixSize{blocksColumnsCount, blocksRowsCount}.Contains(matrixIndex)) return nullptr;
    const auto r = static_cast<std::size_t>(matrixIndex.rowIndex);
    const auto c = static_cast<std::size_t>(matrixIndex.columnIndex);
    // The declared board size and the stored rows are separate values, so the storage is checked
    // as well; a matrix not yet filled, or a shorter row, then reads as empty cells.
    if (r >= jellyBlocksMatrix.size() || c >= jellyBlocksMatrix[r].size()) return nullptr;
    return jellyBlocksMatrix[r][c];
}

// Compares addresses, not contents, and scans the stored matrix in full, so the cost grows with
// the board. The result is built as column first, then row, the reverse of how the matrix is
// indexed.
std::optional<MatrixIndex> JellyBlocksController::TryFindMatrixIndexOfJellyBlock(const JellyBlock& block) const {
    for (std::size_t r = 0; r < jellyBlocksMatrix.size(); ++r)
        for (std::size_t c = 0; c < jellyBlocksMatrix[r].size(); ++c)
            if (jellyBlocksMatrix[r][c] == &block) return MatrixIndex{static_cast<int32_t>(c), static_cast<int32_t>(r)};
    return std::nullopt;
}

// A block that is not on the board yields {0, 0}, the same as the block in the first cell. Use
// TryFindMatrixIndexOfJellyBlock where the difference matters.
MatrixIndex JellyBlocksController::FindMatrixIndexOfJellyBlock(const JellyBlock& block) const {
    return TryFindMatrixIndexOfJellyBlock(block).value_or(MatrixIndex{0, 0});
}

// Finds the first and last occupied columns of the row. For the cells empty, A, empty, B, empty
// the span is 1..3, so holes between blocks are inside it and must be checked separately. A row
// off the board or without blocks gives the untouched, empty span.
JellyBlocksController::LineSpan JellyBlocksController::RowSpan(int rowIndex) const {
    LineSpan span;
    if (rowIndex < 0 || rowIndex >= blocksRowsCount) return span;
    for (int c = 0; c < blocksColumnsCount; ++c)
        if (FindBlockAt({c, rowIndex})) {
            // The span stops being empty once the first block is recorded, so `from` is set once
            // while `to` keeps moving to the latest block.
            if (span.IsEmpty()) span.from = c;
            span.to = c;
        }
    return span;
}

// Same scan down a column: `from` is the topmost occupied row and `to` the lowest.
JellyBlocksController::LineSpan JellyBlocksController::ColumnSpan(int columnIndex) const {
    LineSpan span;
    if (columnIndex < 0 || columnIndex >= blocksColumnsCount) return span;
    for (int r = 0; r < blocksRowsCount; ++r)
        if (FindBlockAt({columnIndex, r})) {
            if (span.IsEmpty()) span.from = r;
            span.to = r;
        }
    return span;
}

std::vector<JellyBlock*> JellyBlocksController::FindJellyBlocksInRow(int rowIndex) const {
    std::vector<JellyBlock*> blocks;
    FindJellyBlocksInRow(rowIndex, blocks);
    return blocks;
}

std::vector<JellyBlock*> JellyBlocksController::FindJellyBlocksInColumn(int columnIndex) const {
    std::vector<JellyBlock*> blocks;
    FindJellyBlocksInColumn(columnIndex, blocks);
    return blocks;
}

// Replaces whatever `out` held, so a caller can reuse one vector. Empty cells are skipped, which
// means positions in `out` are not column indexes: for empty, A, empty, B the result is A, B, with
// B at position 1 though it stands in column 3.
void JellyBlocksController::FindJellyBlocksInRow(int rowIndex, std::vector<JellyBlock*>& out) const {
    out.clear();
    for (int c = 0; c < blocksColumnsCount; ++c)
        if (JellyBlock* block = FindBlockAt({c, rowIndex})) out.push_back(block);
}

// Fills `out` from the top row down, with the same skipping of empty cells; a column off the board
// leaves it empty.
void JellyBlocksController::FindJellyBlocksInColumn(int columnIndex, std::vector<JellyBlock*>& out) const {
    out.clear();
    for (int r = 0; r < blocksRowsCount; ++r)
        if (JellyBlock* block = FindBlockAt({columnIndex, r})) out.push_back(block);
}

// Both ends are inclusive. A row without blocks is logged and answered with a one-cell range at
// column 0, so callers get a range in every case and cannot tell this one from a single block
// there.
MatrixRange JellyBlocksController::FindMatrixRangeInRow(int rowIndex) const {
    const LineSpan span = RowSpan(rowIndex);
    if (span.IsEmpty()) {
        Log::Error(TextFormat::Concat("JellyBlocksController: row ", TextFormat::ToText(rowIndex),
                                      " has no block, so no range"));
        return {{0, rowIndex}, {0, rowIndex}};
    }
    return {{span.from, rowIndex}, {span.to, rowIndex}};
}

MatrixRange JellyBlocksController::FindMatrixRangeInColumn(int columnIndex) const {
    const LineSpan span = ColumnSpan(columnIndex);
    if (span.IsEmpty()) {
        Log::Error(TextFormat::Concat("JellyBlocksController: column ", TextFormat::ToText(columnIndex),
                                      " has no block, so no range"));
        return {{columnIndex, 0}, {columnIndex, 0}};
    }
    return {{columnIndex, span.from}, {columnIndex, span.to}};
}

// Only gaps between the first and last block count. Empty cells before or after them are outside
// the span, so a row shorter than the board can still be shifted.
bool JellyBlocksController::IsRowInterruptedByHole(int rowIndex) const {
    const LineSpan span = RowSpan(rowIndex);
    for (int c = span.from; c <= span.to; ++c)
        if (!FindBlockAt({c, rowIndex})) return true;
    return false;
}

bool JellyBlocksController::IsColumnInterruptedByHole(int columnIndex) const {
    const LineSpan span = ColumnSpan(columnIndex);
    for (int r = span.from; r <= span.to; ++r)
        if (!FindBlockAt({columnIndex, r})) return true;
    return false;
}

glm::vec3 JellyBlocksController::CalculateLocalPositionForJellyBlock(MatrixIndex matrixIndex) const {
    return IGameStaticDataService::CalculateLocalPosition(jellyBlockViewWidth, DistanceBetweenJellyBlocks(),
                                                          {blocksColumnsCount, blocksRowsCount}, matrixIndex);
}

// The bounds lie half a gap beyond the outer edges of the end blocks. With a width of 1.0 and a
// distance of 0.2, halfWidth is 0.6 from the block's centre, 0.1 past its edge at 0.5.
SlideBounds JellyBlocksController::CalculateSlideBoundsForRow(int rowIndex) const {
    const MatrixRange range = FindMatrixRangeInRow(rowIndex);
    const float halfWidth = jellyBlockViewWidth * 0.5f + DistanceBetweenJellyBlocks() * 0.5f;
    SlideBounds bounds;
    bounds.Left = CalculateLocalPositionForJellyBlock(range.From).x - halfWidth;
    bounds.Right = CalculateLocalPositionForJellyBlock(range.To).x + halfWidth;
    return bounds;
}

// Columns run along z, and the first row is on the side of greater z: Top adds halfWidth to the
// first block's z and Bottom subtracts it from the last one's.
SlideBounds JellyBlocksController::CalculateSlideBoundsForColumn(int columnIndex) const {
    const MatrixRange range = FindMatrixRangeInColumn(columnIndex);
    const float halfWidth = jellyBlockViewWidth * 0.5f + DistanceBetweenJellyBlocks() * 0.5f;
    SlideBounds bounds;
    bounds.Top = CalculateLocalPositionForJellyBlock(range.From).z + halfWidth;
    bounds.Bottom = CalculateLocalPositionForJellyBlock(range.To).z - halfWidth;
    return bounds;
}

// ----------------------------------------------------------------------------- shifts

void JellyBlocksController::MarkDirty(JellyBlock* block) {
    if (block) block->SetDirtyForMergeOrExtension(true);
}

// The span's cells from..to; the cell at the leading end takes the remembered block only after the
// others moved, so no cell past the span is ever read.
void JellyBlocksController::RotateRow(int rowIndex, ShiftDirection direction) {
    if (IsRowInterruptedByHole(rowIndex)) {
        Log::Error(TextFormat::Concat("JellyBlocksController: row ", TextFormat::ToText(rowIndex),
                                      " has a hole between its blocks and cannot be shifted"));
        return;
    }
    const LineSpan span = RowSpan(rowIndex);
    if (span.IsEmpty()) return;
    auto& row = jellyBlocksMatrix[static_cast<std::size_t>(rowIndex)];
    // Returns a reference to the slot, so the same helper both reads and assigns cells.
    auto at = [&row](int c) -> JellyBlock*& { return row[static_cast<std::size_t>(c)]; };
    if (direction == ShiftDirection::TowardsFirst) {
        // Blocks A, B, C become B, C, A: each takes its successor's place in ascending order, so a
        // cell is read before it is overwritten, and A re-enters at the far end.
        JellyBlock* remembered = at(span.from);
        for (int c = span.from; c < span.to; ++c) at(c) = at(c + 1);
        at(span.to) = remembered;
    } else {
        // The other way, A, B, C become C, A, B. The loop has to run downwards here; going upwards
        // would copy A into every cell.
        JellyBlock* remembered = at(span.to);
        for (int c = span.to; c > span.from; --c) at(c) = at(c - 1);
        at(span.from) = remembered;
    }
    // Every block in the span has new neighbours, or may have, and the merge search only starts
    // from dirty blocks. A lone block does not move but is marked as well. Only matrix entries
    // change here; the blocks' positions are not set.
    for (int c = span.from; c <= span.to; ++c) MarkDirty(at(c));
}

// Same rotation along a column, with the same refusal when there is a hole. Each cell lies in a
// different matrix row, so the helper indexes the whole matrix instead of one row.
void JellyBlocksController::RotateColumn(int columnIndex, ShiftDirection direction) {
    if (IsColumnInterruptedByHole(columnIndex)) {
        Log::Error(TextFormat::Concat("JellyBlocksController: column ", TextFormat::ToText(columnIndex),
                                      " has a hole between its blocks and cannot be shifted"));
        return;
    }
    const LineSpan span = ColumnSpan(columnIndex);
    if (span.IsEmpty()) return;
    auto at = [this, columnIndex](int r) -> JellyBlock*& {
        return jellyBlocksMatrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(columnIndex)];
    };
    // Towards the first row, A, B, C from top to bottom become B, C, A; the other branch gives C,
    // A, B.
    if (direction == ShiftDirection::TowardsFirst) {
        JellyBlock* remembered = at(span.from);
        for (int r = span.from; r < span.to; ++r) at(r) = at(r + 1);
        at(span.to) = remembered;
    } else {
        JellyBlock* remembered = at(span.to);
        for (int r = span.to; r > span.from; --r) at(r) = at(r - 1);
        at(span.from) = remembered;
    }
    for (int r = span.from; r <= span.to; ++r) MarkDirty(at(r));
}

// Left and up move blocks to lower indexes, right and down to higher ones, one cell per call. A
// longer slide takes repeated calls.
void JellyBlocksController::ShiftJellyBlocksLeftInRow(int rowIndex) { RotateRow(rowIndex, ShiftDirection::TowardsFirst); }
void JellyBlocksController::ShiftJellyBlocksRightInRow(int rowIndex) { RotateRow(rowIndex, ShiftDirection::TowardsLast); }
void JellyBlocksController::ShiftJellyBlocksUpInColumn(int columnIndex) { RotateColumn(columnIndex, ShiftDirection::TowardsFirst); }
void JellyBlocksController::ShiftJellyBlocksDownInColumn(int columnIndex) { RotateColumn(columnIndex, ShiftDirection::TowardsLast); }

} // namespace wg
