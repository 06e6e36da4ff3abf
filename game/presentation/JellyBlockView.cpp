/*
 * Keeps a matrix of pointers to pooled jellies in which a jelly stands in every cell it holds and
 * null marks a free cell. Building from colours walks the cells row by row and lets neighbours of
 * one colour share a jelly; building from another view copies that view jelly by jelly, which is
 * how the portal is filled. After a merge has released its jellies, ExtendJellies lets the others
 * grow into the freed cells. Clear returns the jellies to the pool but keeps the matrix storage as
 * a spare for the next build.
 */
#include "game/presentation/JellyBlockView.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

using TextFormat::Concat;

// The parent starts switched off; Build switches it on and Clear off again, so an empty view also
// hides whatever else hangs under the parent, such as the slab.
JellyBlockView::JellyBlockView(Transform& parent, JellyBlock* jellyBlock) : _parent(&parent), _jellyBlock(jellyBlock) {
    _parent->gameObject().SetActive(false);
}

// ----------------------------------------------------------------------------- building

void JellyBlockView::Build(const ColorMatrix& colorTypeMatrix, TemplatePool<JellyView>& jellyViewPool,
                           IColorMaterialProvider& colorMaterialProvider,
                           const IGameStaticDataService& gameStaticDataService) {
    // Kept as pointers for later refills, so the pool, the provider and the data service have to
    // outlive the view.
    _jellyViewPool = &jellyViewPool;
    _colorMaterialProvider = &colorMaterialProvider;
    _gameStaticDataService = &gameStaticDataService;
    Build(colorTypeMatrix);
}

void JellyBlockView::Build(const ColorMatrix& colorTypeMatrix) {
    if (!_jellyViewPool || !_colorMaterialProvider || !_gameStaticDataService) {
        Log::Error(
            Concat("JellyBlockView '", _parent->gameObject().Name(), "': built before it was given its services."));
        return;
    }
    // Rebuilding over live jellies would leave them drawn with nothing referencing them.
    if (_built) Clear();

    const int rows = static_cast<int>(colorTypeMatrix.size());
    const int columns = rows > 0 ? static_cast<int>(colorTypeMatrix[0].size()) : 0;
    // The old jellies are already returned at this point, so an empty matrix leaves the view
    // cleared and its parent switched off.
    if (rows == 0 || columns == 0) {
        Log::Error(
            Concat("JellyBlockView '", _parent->gameObject().Name(), "': colour matrix is empty; nothing built."));
        return;
    }
    // Only logged; the build goes on with the counts it found.
    if (rows != columns)
        Log::Error(Concat("JellyBlockView '", _parent->gameObject().Name(), "': colour matrix is ", rows, " x ",
                          columns, ", not square."));
    // The first row sets the column count. Cells that a shorter row lacks read as nan, and extra
    // cells of a longer row are ignored.
    for (const auto& row : colorTypeMatrix)
        if (static_cast<int>(row.size()) != columns) {
            Log::Error(Concat("JellyBlockView '", _parent->gameObject().Name(),
                              "': colour matrix rows differ in length; missing cells stay empty."));
            break;
        }

    _parent->gameObject().SetActive(true);
    _parent->ReserveChildren(static_cast<std::size_t>(rows * columns));
    // FillCell indexes the matrix without a check, so it needs its full size first.
    MakeEmptyMatrix(rows, columns);
    _built = true;
    // The order matters: FillCell looks at the cell to the left and the one above, and both have
    // to be settled by then.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) FillCell(colorTypeMatrix, c, r);
}

void JellyBlockView::MakeEmptyMatrix(int rows, int columns) {
    // After Clear the old storage lies in the spare matrix. Taking it back lets resize and assign
    // reuse the memory of its rows.
    if (_jellyViewsMatrix.empty()) _jellyViewsMatrix.swap(_spareMatrix);
    _jellyViewsMatrix.resize(static_cast<std::size_t>(rows));
    for (auto& row : _jellyViewsMatrix) row.assign(static_cast<std::size_t>(columns), nullptr);
}

// Joins the cell to a jelly of its colour above or to the left, or spawns a new one. In a 2 x 2
// matrix of one colour, the first cell spawns a jelly, the second widens it, the third makes it
// taller and the fourth finds it on both sides and just takes it.
void JellyBlockView::FillCell(const ColorMatrix& colors, int column, int row) {
    const auto colorAt = [&](int c, int r) {
        const auto& line = colors[static_cast<std::size_t>(r)];
        return c < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(c)] : JellyColorType::nan;
    };
    const auto cellAt = [&](int c, int r) -> JellyView*& {
        return _jellyViewsMatrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    const JellyColorType color = colorAt(column, row);
    if (color == JellyColorType::nan) return;

    // A neighbour counts only if its colour matches and it holds a jelly. If the pool had none for
    // that cell, the pointer is null and this cell asks for its own.
    JellyView* left = column > 0 && colorAt(column - 1, row) == color ? cellAt(column - 1, row) : nullptr;
    JellyView* above = row > 0 && colorAt(column, row - 1) == color ? cellAt(column, row - 1) : nullptr;
    JellyView*& cell = cellAt(column, row);

    // Taking the left neighbour's jelly without growing it is right only when that jelly already
    // reaches over this cell, which it does when it is also the jelly above.
    if (left && left == above) {
        cell = left;
        return;
    }
    // Grow just enough to cover the cell: a jelly that came down by an earlier cell of this row
    // already reaches it.
    if (above) {
        // Take red red red over red blue red. The left cell of row 1 gives 1 - 0 = 1 and the jelly
        // grows down; the right cell gives 1 - 1 = 0 and only takes the pointer.
        const int beyond = row - above->RowExtendRange().To;
        if (beyond > 0) above->ForceExtendSizeByDelta(glm::ivec2(0, beyond));
        cell = above;
        return;
    }
    // Reached only when no jelly above fits. With blue red over red red, the last cell joins the
    // red above it, and the red to its left stays one cell wide.
    if (left) {
        const int beyond = column - left->ColumnExtendRange().To;
        if (beyond > 0) left->ForceExtendSizeByDelta(glm::ivec2(beyond, 0));
        cell = left;
        return;
    }
    cell = SpawnJelly({column, row}, color);
}

JellyView* JellyBlockView::SpawnJelly(MatrixIndex cell, JellyColorType colorType) {
    // The gap is 0, so jellies inside a block touch. With a width of 1 in a 2 x 2 matrix, column
    // 0, row 0 lies at x = 0.5 - 1 = -0.5 and z = 1 - 0.5 = 0.5.
    const glm::vec3 position = IGameStaticDataService::CalculateLocalPosition(
        _gameStaticDataService->JellyViewWidth(), 0.0f, MatrixSize{ColumnsCount(), RowsCount()}, cell);
    JellyView* jelly = _jellyViewPool->RetrieveElement();
    if (!jelly) {
        Log::Error(
            Concat("JellyBlockView '", _parent->gameObject().Name(), "': no jelly for cell ", cell.ToString(), "."));
        // The caller stores this null, so the cell stays empty and the rest of the block is still
        // built.
        return nullptr;
    }
    jelly->ResetView(*this, cell, colorType, PositionProvider{_parent, position}, *_gameStaticDataService);
    return jelly;
}

void JellyBlockView::Build(JellyBlockView& sourceView) {
    // Clearing first would destroy the very jellies that are to be copied.
    if (&sourceView == this) return;
    if (_built) Clear();
    // Tested after the clear, so an unbuilt source leaves this view empty and not with an outdated
    // copy.
    if (!sourceView.IsBuilt() || !sourceView._jellyViewPool) return;
    // The services come from the source, so this view need not have been given its own. Clear
    // needs the pool to return the copies.
    _jellyViewPool = sourceView._jellyViewPool;
    _colorMaterialProvider = sourceView._colorMaterialProvider;
    _gameStaticDataService = sourceView._gameStaticDataService;

    _parent->gameObject().SetActive(true);
    // Both matrices now have the same shape, so one pair of indices serves source and copy.
    MakeEmptyMatrix(sourceView.RowsCount(), sourceView.ColumnsCount());
    _built = true;
    // One copy per source jelly: a cell whose source was met at an earlier cell takes the copy
    // made there.
    for (std::size_t r = 0; r < _jellyViewsMatrix.size(); ++r)
        for (std::size_t c = 0; c < _jellyViewsMatrix[r].size(); ++c) {
            JellyView* source = sourceView._jellyViewsMatrix[r][c];
            if (!source) continue;
            JellyView* copy = sourceView.FirstCellOf(source, r, c, _jellyViewsMatrix);
            if (!copy) {
                copy = _jellyViewPool->RetrieveElement();
                if (!copy) continue;
                copy->ResetView(*this, *_parent, *source);
            }
            _jellyViewsMatrix[r][c] = copy;
        }

    // Armed only now, so a rocket's copy is already the source's copy and stands in its cells.
    ForEachJelly([](JellyView& copy) { copy.MirrorReadyBoosters(); });

    // The start notification went out before these copies existed, so the source's current slide
    // is passed on to them here.
    if (sourceView._slideState == SlideState::Vertical)
        OnStartSlideVertically(sourceView._slideBounds);
    else if (sourceView._slideState == SlideState::Horizontal)
        OnStartSlideHorizontally(sourceView._slideBounds);
}

// Sets memory aside ahead of a build and shows nothing. Counts of zero or less are ignored.
void JellyBlockView::ReserveCells(int rows, int columns) {
    if (rows <= 0 || columns <= 0) return;
    _parent->ReserveChildren(static_cast<std::size_t>(rows * columns));
    // Picks the storage the next build will use: an unbuilt view has an empty matrix, and
    // MakeEmptyMatrix then takes the spare.
    auto& storage = _jellyViewsMatrix.empty() ? _spareMatrix : _jellyViewsMatrix;
    if (storage.capacity() < static_cast<std::size_t>(rows)) storage.reserve(static_cast<std::size_t>(rows));
    while (storage.size() < static_cast<std::size_t>(rows)) storage.emplace_back();
    for (auto& row : storage)
        if (row.capacity() < static_cast<std::size_t>(columns)) row.reserve(static_cast<std::size_t>(columns));
}

// Searches this view's matrix for the jelly in the cells before (row, column) and returns what
// `other` holds at the first match. For row 1, column 0 that means all of row 0 and nothing of row
// 1. Null tells the caller that the jelly is met for the first time. `other` must have the same
// shape.
JellyView* JellyBlockView::FirstCellOf(const JellyView* jelly, std::size_t row, std::size_t column,
                                       const std::vector<std::vector<JellyView*>>& other) const {
    for (std::size_t r = 0; r <= row; ++r) {
        const std::size_t end = r == row ? column : _jellyViewsMatrix[r].size();
        for (std::size_t c = 0; c < end; ++c)
            if (_jellyViewsMatrix[r][c] == jelly) return other[r][c];
    }
    return nullptr;
}

void JellyBlockView::Clear() {
    // A slide step that needs no portal copy calls this each time, so an unbuilt view has to be
    // left as it is.
    if (!_built) return;
    _slideState = SlideState::None;
    // Returned after the matrix is dropped, so a jelly's return hooks never see itself in it.
    _spareMatrix.swap(_jellyViewsMatrix);
    // The swap brought the former spare storage in here. The matrix must end up empty, because
    // that is what makes the next build take the spare back.
    _jellyViewsMatrix.clear();
    _built = false;
    for (std::size_t r = 0; r < _spareMatrix.size(); ++r)
        for (std::size_t c = 0; c < _spareMatrix[r].size(); ++c) {
            JellyView* jelly = _spareMatrix[r][c];
            if (!jelly) continue;
            // Each distinct jelly once: clear every later cell it covers.
            for (std::size_t rr = r; rr < _spareMatrix.size(); ++rr)
                for (std::size_t cc = rr == r ? c : 0; cc < _spareMatrix[rr].size(); ++cc)
                    if (_spareMatrix[rr][cc] == jelly) _spareMatrix[rr][cc] = nullptr;
            // None of its cells is left in the spare matrix by now, so a jelly over four cells
            // goes back to the pool once, not four times.
            if (_jellyViewPool) _jellyViewPool->ReturnElement(*jelly);
        }
    _parent->gameObject().SetActive(false);
}

// ----------------------------------------------------------------------------- whole view

void JellyBlockView::AnimateShow() {
    ForEachJelly([](JellyView& jelly) { jelly.AnimateShow(); });
}

void JellyBlockView::AnimateHide() {
    ForEachJelly([](JellyView& jelly) { jelly.AnimateHide(); });
}

void JellyBlockView::ResetJelliesMaterials() {
    ForEachJelly([](JellyView& jelly) { jelly.ResetMaterial(); });
}

// ----------------------------------------------------------------------------- queries

bool JellyBlockView::CheckIndex(MatrixIndex index, const char* operation) const {
    if (Contains(index)) return true;
    Log::Error(Concat("JellyBlockView '", _parent->gameObject().Name(), "': ", operation, " at ", index.ToString(),
                      ", outside its ", ColumnsCount(), " x ", RowsCount(), " matrix."));
    return false;
}

// An index outside the matrix is logged by the lookup and then reads as nan, the same value as an
// empty cell.
JellyColorType JellyBlockView::GetColorTypeAt(MatrixIndex matrixIndex) const {
    const JellyView* jelly = FindJellyViewAt(matrixIndex);
    return jelly ? jelly->ColorType() : JellyColorType::nan;
}

JellyView* JellyBlockView::FindJellyViewAt(MatrixIndex matrixIndex) const {
    if (!CheckIndex(matrixIndex, "FindJellyViewAt")) return nullptr;
    return _jellyViewsMatrix[static_cast<std::size_t>(matrixIndex.rowIndex)]
                            [static_cast<std::size_t>(matrixIndex.columnIndex)];
}

// The index counts jellies in the order ForEachJelly visits them, not cells. An index that is
// negative or too large gives nullptr without a log entry.
JellyView* JellyBlockView::FindJellyViewAt(int index) const {
    if (index < 0) return nullptr;
    JellyView* found = nullptr;
    int i = 0;
    ForEachJelly([&](JellyView& jelly) {
        if (i++ == index) found = &jelly;
    });
    return found;
}

// A jelly whose colour is nan does not count.
bool JellyBlockView::HasAnyJelly() const {
    for (const auto& row : _jellyViewsMatrix)
        for (const JellyView* jelly : row)
            if (jelly && jelly->ColorType() != JellyColorType::nan) return true;
    return false;
}

int JellyBlockView::GetJelliesCount() const {
    int count = 0;
    ForEachJelly([&](JellyView&) { ++count; });
    return count;
}

// Writes one log entry per cell, row by row, so a jelly over several cells appears several times.
void JellyBlockView::PrintColorMatrix() const {
    for (const auto& row : _jellyViewsMatrix)
        for (const JellyView* jelly : row)
            Log::Info(std::string(EnumName(jelly ? jelly->ColorType() : JellyColorType::nan)));
}

// ----------------------------------------------------------------------------- extension

bool JellyBlockView::IsFree(int column, int row) const {
    // Cells beyond the edge count as taken, which stops growth at the border. Growth probes them
    // routinely, so nothing is logged.
    if (!Contains({column, row})) return false;
    return _jellyViewsMatrix[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == nullptr;
}

// Grows the jelly by one whole column or not at all. A jelly in column 0 over rows 0 and 1 that
// tries +1 needs both cells of column 1; if one is taken, nothing changes. The direction has to be
// -1 or +1, since only the target column is checked.
bool JellyBlockView::TryExtendHorizontally(JellyView& jelly, int direction) {
    const AxisMatrixRange columns = jelly.ColumnExtendRange();
    const AxisMatrixRange rows = jelly.RowExtendRange();
    const int target = direction < 0 ? columns.From + direction : columns.To + direction;
    for (int r = rows.From; r <= rows.To; ++r)
        if (!IsFree(target, r)) return false;
    // The cells are claimed before the animation starts, so no other jelly can grow into them
    // while this one is still stretching.
    for (int r = rows.From; r <= rows.To; ++r)
        _jellyViewsMatrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(target)] = &jelly;
    // The next attempt reads the jelly's ranges again, so they have to include the new column as
    // soon as this call returns.
    jelly.AnimateExtendSizeByDelta(glm::ivec2(direction, 0), _gameStaticDataService->ExtendAnimationDuration());
    return true;
}

// The same rule for a whole row: +1 grows towards higher row numbers, which is down on the board.
bool JellyBlockView::TryExtendVertically(JellyView& jelly, int direction) {
    const AxisMatrixRange columns = jelly.ColumnExtendRange();
    const AxisMatrixRange rows = jelly.RowExtendRange();
    const int target = direction < 0 ? rows.From + direction : rows.To + direction;
    for (int c = columns.From; c <= columns.To; ++c)
        if (!IsFree(c, target)) return false;
    for (int c = columns.From; c <= columns.To; ++c)
        _jellyViewsMatrix[static_cast<std::size_t>(target)][static_cast<std::size_t>(c)] = &jelly;
    jelly.AnimateExtendSizeByDelta(glm::ivec2(0, direction), _gameStaticDataService->ExtendAnimationDuration());
    return true;
}

void JellyBlockView::ExtendJellies() {
    if (!_built || !_gameStaticDataService) return;

    // A jelly built over a cell of another jelly (a region that was no rectangle) gets that cell
    // back once the other has merged, before anyone grows into it.
    ForEachJelly([&](JellyView& jelly) {
        const AxisMatrixRange columns = jelly.ColumnExtendRange();
        const AxisMatrixRange rows = jelly.RowExtendRange();
        for (int r = rows.From; r <= rows.To; ++r)
            for (int c = columns.From; c <= columns.To; ++c)
                if (IsFree(c, r)) _jellyViewsMatrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = &jelly;
    });

    // A jelly that has stopped growing stays blocked: later growth only fills cells. So each one
    // is grown once, the first time the fill order meets it.
    _grown.clear();
    // Jellies met earlier in row order grow first and so win a cell that two of them could reach.
    for (std::size_t r = 0; r < _jellyViewsMatrix.size(); ++r)
        for (std::size_t c = 0; c < _jellyViewsMatrix[r].size(); ++c) {
            JellyView* jelly = _jellyViewsMatrix[r][c];
            if (!jelly || jelly->ColorType() == JellyColorType::nan) continue;
            // A jelly stands in several cells, and the ones it has just grown into come up later
            // in this same walk.
            if (std::find(_grown.begin(), _grown.end(), jelly) != _grown.end()) continue;
            _grown.push_back(jelly);
            // Tries left, right, down, up, and starts again at left after each success. A lone
            // jelly at column 0, row 0 of a 2 x 2 matrix first takes column 1, then the whole of
            // row 1. The loop ends because each success uses up at least one free cell.
            while (TryExtendHorizontally(*jelly, -1) || TryExtendHorizontally(*jelly, +1) ||
                   TryExtendVertically(*jelly, +1) || TryExtendVertically(*jelly, -1)) {
            }
        }
}

// ----------------------------------------------------------------------------- merging

void JellyBlockView::ReleaseJellyView(JellyView& jellyView) {
    // Tells the board, through the block, that this matrix has changed.
    if (_jellyBlock) _jellyBlock->SetDirtyForMergeOrExtension(true);
    jellyView._releasedCells.clear();
    // The whole matrix is searched, not the jelly's ranges, because a range can span a cell that
    // belongs to another jelly. Each cell given up is noted on the jelly as column, then row.
    for (std::size_t r = 0; r < _jellyViewsMatrix.size(); ++r)
        for (std::size_t c = 0; c < _jellyViewsMatrix[r].size(); ++c) {
            JellyView*& cell = _jellyViewsMatrix[r][c];
            if (cell != &jellyView) continue;
            cell = nullptr;
            jellyView._releasedCells.push_back({static_cast<int32_t>(c), static_cast<int32_t>(r)});
        }
}

// Does not touch the matrix. The jelly's cells have to be released first, or they would go on
// pointing at a jelly that is back in the pool.
void JellyBlockView::ReturnJellyViewToPool(JellyView& jellyView) {
    if (!_jellyViewPool) {
        Log::Error(Concat("JellyBlockView '", _parent->gameObject().Name(), "': no pool to return '",
                          jellyView.gameObject().Name(), "' to."));
        return;
    }
    _jellyViewPool->ReturnElement(jellyView);
}

// ----------------------------------------------------------------------------- slide

void JellyBlockView::OnStartSlideVertically(SlideBounds bounds) {
    _slideBounds = bounds;
    _slideState = SlideState::Vertical;
    ForEachJelly([&](JellyView& jelly) { jelly.OnStartSlideVertically(bounds); });
}

void JellyBlockView::OnFinishSlideVertically() {
    _slideState = SlideState::None;
    ForEachJelly([](JellyView& jelly) { jelly.OnFinishSlideVertically(); });
}

void JellyBlockView::OnStartSlideHorizontally(SlideBounds bounds) {
    _slideBounds = bounds;
    _slideState = SlideState::Horizontal;
    ForEachJelly([&](JellyView& jelly) { jelly.OnStartSlideHorizontally(bounds); });
}

void JellyBlockView::OnFinishSlideHorizontally() {
    _slideState = SlideState::None;
    ForEachJelly([](JellyView& jelly) { jelly.OnFinishSlideHorizontally(); });
}

// Enter and exit are only passed down; the view keeps no state for the jump, so the caller has to
// send them in pairs.
void JellyBlockView::OnEnterSlidePortal() {
    ForEachJelly([](JellyView& jelly) { jelly.OnEnterSlidePortal(); });
}

void JellyBlockView::OnExitSlidePortal() {
    ForEachJelly([](JellyView& jelly) { jelly.OnExitSlidePortal(); });
}

} // namespace wg
