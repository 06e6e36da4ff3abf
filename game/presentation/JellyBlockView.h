#pragma once
// One matrix of jelly references under one parent object. A block has two: its main view, which
// holds the real jellies and is the only one the board's rules read, and its portal view, a
// temporary mirror shown one line length away while the block sticks out of its sliding line.
// A jelly covering several cells is one JellyView referenced from each of them.
//
// Cells are visited in fill order: rows from row 0, columns from column 0 within a row. "Each
// distinct jelly" means each jelly once, at the first cell where that order meets it.
#include <algorithm>
#include <vector>

#include "game/board/ColorTypeMatrix.h"
#include "game/board/JellyColorType.h"
#include "game/board/MatrixIndex.h"
#include "game/framework/TemplatePool.h"
#include "game/presentation/ISlidable.h"
#include "game/presentation/ISlidePortalable.h"
#include "game/presentation/JellyView.h"

namespace wg {

class IColorMaterialProvider;
class IGameStaticDataService;
class JellyBlock;
class Transform;

class JellyBlockView final : public ISlidable, public ISlidePortalable {
public:
    // Deactivates `parent`: it is active exactly while the view is built.
    JellyBlockView(Transform& parent, JellyBlock* jellyBlock);
    JellyBlockView(const JellyBlockView&) = delete;
    JellyBlockView& operator=(const JellyBlockView&) = delete;

    bool IsBuilt() const { return _built; }

    // Keeps the services for later builds, then builds from the colour matrix.
    void Build(const ColorMatrix& colorTypeMatrix, TemplatePool<JellyView>& jellyViewPool,
               IColorMaterialProvider& colorMaterialProvider, const IGameStaticDataService& gameStaticDataService);
    // Fills the matrix from matrix[row][column], joining same-coloured neighbours into stretched
    // jellies; nan cells stay empty. Jellies appear at full scale (AnimateShow grows them in).
    // A built view gives its old jellies back first.
    void Build(const ColorMatrix& colorTypeMatrix);
    // This view as a portal copy of `sourceView`, with its pool and materials, in its slide state.
    void Build(JellyBlockView& sourceView);
    // Every jelly back to the pool, matrix dropped, parent deactivated, slide state None.
    void Clear();
    // Makes room for a later build of this size, so that build allocates nothing.
    void ReserveCells(int rows, int columns);

    void AnimateShow();
    void AnimateHide();
    void ResetJelliesMaterials();

    int RowsCount() const { return static_cast<int>(_jellyViewsMatrix.size()); }
    int ColumnsCount() const { return _jellyViewsMatrix.empty() ? 0 : static_cast<int>(_jellyViewsMatrix[0].size()); }
    bool Contains(MatrixIndex index) const { return MatrixSize{ColumnsCount(), RowsCount()}.Contains(index); }
    // nan for an empty cell; an index outside the matrix is logged and reads as nan.
    JellyColorType GetColorTypeAt(MatrixIndex matrixIndex) const;
    // The jelly covering the cell, nullptr when empty (an index outside is logged).
    JellyView* FindJellyViewAt(MatrixIndex matrixIndex) const;
    // The index-th distinct jelly in visit order; nullptr past the last.
    JellyView* FindJellyViewAt(int index) const;
    bool HasAnyJelly() const;
    int GetJelliesCount() const;

    // Lets the jellies grow into the empty cells, animated over the extension duration: first each
    // jelly takes back the empty cells of its own rectangle, then, in fill order, each grows
    // greedily (left, right, down, up, starting over after every success).
    void ExtendJellies();

    // A jelly that starts merging leaves: its cells empty (it keeps a note of them), the block dirty.
    void ReleaseJellyView(JellyView& jellyView);
    // A jelly whose merge has ended goes back to the pool.
    void ReturnJellyViewToPool(JellyView& jellyView);

    // One log line per cell, the name of its colour, in fill order.
    void PrintColorMatrix() const;

    IColorMaterialProvider* ColorMaterialProvider() const { return _colorMaterialProvider; }
    const IGameStaticDataService* StaticDataService() const { return _gameStaticDataService; }
    TemplatePool<JellyView>* JellyViewPool() const { return _jellyViewPool; }
    JellyBlock* OwnerBlock() const { return _jellyBlock; }
    Transform& Parent() const { return *_parent; }
    // The matrix's cells, row by row (empty while not built).
    const std::vector<std::vector<JellyView*>>& Cells() const { return _jellyViewsMatrix; }

    // Each distinct jelly in visit order.
    template <class F>
    void ForEachJelly(F&& fn) const {
        if (!_built) return;
        // A jelly is visited at the first cell that shows it: a cell whose jelly already appeared
        // earlier in fill order is skipped. Scanning the earlier cells keeps this free of the heap.
        for (std::size_t r = 0; r < _jellyViewsMatrix.size(); ++r)
            for (std::size_t c = 0; c < _jellyViewsMatrix[r].size(); ++c) {
                JellyView* jelly = _jellyViewsMatrix[r][c];
                if (jelly && !SeenBefore(jelly, r, c)) fn(*jelly);
            }
    }

    SlideState GetSlideState() const override { return _slideState; }
    SlideBounds GetSlideBounds() const override { return _slideBounds; }
    void OnStartSlideVertically(SlideBounds bounds) override;
    void OnFinishSlideVertically() override;
    void OnStartSlideHorizontally(SlideBounds bounds) override;
    void OnFinishSlideHorizontally() override;
    void OnEnterSlidePortal() override;
    void OnExitSlidePortal() override;

private:
    bool SeenBefore(const JellyView* jelly, std::size_t row, std::size_t column) const {
        for (std::size_t r = 0; r <= row; ++r) {
            const auto& line = _jellyViewsMatrix[r];
            const std::size_t end = r == row ? column : line.size();
            for (std::size_t c = 0; c < end; ++c)
                if (line[c] == jelly) return true;
        }
        return false;
    }
    void MakeEmptyMatrix(int rows, int columns);
    // The entry of `other` at the first cell (in fill order, before row, column) where this view
    // shows `jelly`; nullptr when there is none.
    JellyView* FirstCellOf(const JellyView* jelly, std::size_t row, std::size_t column,
                           const std::vector<std::vector<JellyView*>>& other) const;
    void FillCell(const ColorMatrix& colors, int column, int row);
    JellyView* SpawnJelly(MatrixIndex cell, JellyColorType colorType);
    // One greedy growth step of `jelly`; false when that side is blocked.
    bool TryExtendHorizontally(JellyView& jelly, int direction);
    bool TryExtendVertically(JellyView& jelly, int direction);
    bool IsFree(int column, int row) const;
    bool CheckIndex(MatrixIndex index, const char* operation) const;

    Transform* _parent;
    JellyBlock* _jellyBlock;
    TemplatePool<JellyView>* _jellyViewPool = nullptr;
    IColorMaterialProvider* _colorMaterialProvider = nullptr;
    const IGameStaticDataService* _gameStaticDataService = nullptr;
    std::vector<std::vector<JellyView*>> _jellyViewsMatrix;
    // The storage of the last cleared matrix, reused by the next build.
    std::vector<std::vector<JellyView*>> _spareMatrix;
    std::vector<JellyView*> _grown; // scratch of ExtendJellies, kept for its capacity
    bool _built = false;
    SlideState _slideState = SlideState::None;
    SlideBounds _slideBounds;
};

} // namespace wg
