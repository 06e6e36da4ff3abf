// Merge batch detection around the changed blocks, combining, the cache and batch highlighting.
#include <algorithm>
#include <array>

#include "game/board/JellyBlocksController.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyView.h"

namespace wg {

// Returns the batches by value, for callers that keep no list of their own; the search itself is
// in the overload that fills `out`.
JellyBlocksController::MergeBatches JellyBlocksController::CalculateJellyViewMergeBatches() const {
    MergeBatches batches;
    CalculateJellyViewMergeBatches(batches);
    return batches;
}

// Works in two stages: collect pairs around every dirty block, then join the batches that share a
// jelly. The method is const but still writes to the members _uncombinedBatches and
// _combineScratch, so two calls on one controller must not overlap. Dirty flags are read here and
// left as they were.
void JellyBlocksController::CalculateJellyViewMergeBatches(MergeBatches& out) const {
    _uncombinedBatches.clear();
    // Two dirty neighbours meet twice, once from each side. The second visit finds the batch made
    // by the first, so it starts no duplicate.
    for (int r = 0; r < blocksRowsCount; ++r)
        for (int c = 0; c < blocksColumnsCount; ++c)
            FindUncombinedMergeBatchesAroundDirtyBlock({c, r}, _uncombinedBatches);
    CombineMergeBatchesWithSameJellyViews(_uncombinedBatches, out, _combineScratch);
}

// The flag is set even when the search finds nothing, so an empty cache with hasCachedMergeBatches
// true means "searched, no merges", while false means the search has not been run since the last
// clear.
void JellyBlocksController::CalculateAndCacheDirtyJellyViewMergeBatches() {
    CalculateJellyViewMergeBatches(cachedMergeBatches);
    hasCachedMergeBatches = true;
}

void JellyBlocksController::ClearCachedJellyViewMergeBatches() {
    cachedMergeBatches.clear();
    hasCachedMergeBatches = false;
}

void JellyBlocksController::SetIsAllJellyBlocksDirtyForMergeOrExtension(bool isDirty) {
    PerformActionOnEachJellyBlockInMatrix([isDirty](JellyBlock& block) { block.SetDirtyForMergeOrExtension(isDirty); });
}

// Empty cells and clean blocks are skipped. A match between two clean blocks is therefore not
// reported; at least one of the pair must have been marked dirty, as the rotations do for the
// whole line they move.
void JellyBlocksController::FindUncombinedMergeBatchesAroundDirtyBlock(MatrixIndex blockMatrixIndex,
                                                                       MergeBatches& mergableBatches) const {
    JellyBlock* block = FindBlockAt(blockMatrixIndex);
    if (block && block->DirtyForMergeOrExtension())
        FindUncombinedMergeBatchesAroundBlock(blockMatrixIndex, *block, mergableBatches);
}

// No wrap-around: the blocks at the two ends of a line are not neighbours.
void JellyBlocksController::FindUncombinedMergeBatchesAroundBlock(MatrixIndex blockMatrixIndex, JellyBlock& block,
                                                                  MergeBatches& mergableBatches) const {
    // Argument order matters in these four calls: the upper or left block goes first, because the
    // pairing methods read the last row or column of the first block and the first row or column
    // of the second.
    if (JellyBlock* above = FindBlockAt(blockMatrixIndex.AboveIndex()))
        FindMergeBatchesBetweenVerticalBlocks(*above, block, mergableBatches);
    if (JellyBlock* below = FindBlockAt(blockMatrixIndex.BelowIndex()))
        FindMergeBatchesBetweenVerticalBlocks(block, *below, mergableBatches);
    if (JellyBlock* left = FindBlockAt(blockMatrixIndex.LeftIndex()))
        FindMergeBatchesBetweenHorizontalBlocks(*left, block, mergableBatches);
    if (JellyBlock* right = FindBlockAt(blockMatrixIndex.RightIndex()))
        FindMergeBatchesBetweenHorizontalBlocks(block, *right, mergableBatches);
}

// Does not look at the dirty flag, unlike the search over the whole board. A block that is not in
// the matrix adds nothing.
void JellyBlocksController::FindUncombinedMergeBatchesAroundBlock(JellyBlock& block, MergeBatches& mergableBatches) const {
    if (const std::optional<MatrixIndex> index = TryFindMatrixIndexOfJellyBlock(block))
        FindUncombinedMergeBatchesAroundBlock(*index, block, mergableBatches);
}

// An emptied block has no cells until it is refilled; only the cells both blocks have are paired.
void JellyBlocksController::FindMergeBatchesBetweenVerticalBlocks(JellyBlock& blockAbove, JellyBlock& blockBelow,
                                                                  MergeBatches& mergableBatches) const {
    if (blockAbove.RowsCount() == 0 || blockBelow.RowsCount() == 0) return;
    const int bottomRow = blockAbove.RowsCount() - 1;
    // With 2 columns above and 1 below, only column 0 is compared; the second cell above has no
    // partner.
    const int columns = std::min(blockAbove.ColumnsCount(), blockBelow.ColumnsCount());
    for (int j = 0; j < columns; ++j)
        FindMergeBatchBetweenBlocks(blockAbove, {j, bottomRow}, blockBelow, {j, 0}, mergableBatches);
}

// Same pairing turned sideways: the last column of the left block against column 0 of the right
// one, row by row, for as many rows as both have.
void JellyBlocksController::FindMergeBatchesBetweenHorizontalBlocks(JellyBlock& leftBlock, JellyBlock& rightBlock,
                                                                    MergeBatches& mergableBatches) const {
    if (leftBlock.ColumnsCount() == 0 || rightBlock.ColumnsCount() == 0) return;
    const int rightColumn = leftBlock.ColumnsCount() - 1;
    const int rows = std::min(leftBlock.RowsCount(), rightBlock.RowsCount());
    for (int i = 0; i < rows; ++i)
        FindMergeBatchBetweenBlocks(leftBlock, {rightColumn, i}, rightBlock, {0, i}, mergableBatches);
}

void JellyBlocksController::FindMergeBatchBetweenBlocks(JellyBlock& block1, MatrixIndex colorMatrixIndexInBlock1,
                                                        JellyBlock& block2, MatrixIndex colorMatrixIndexInBlock2,
                                                        MergeBatches& mergableBatches) const {
    JellyView* jelly1 = block1.FindJellyViewAt(colorMatrixIndexInBlock1);
    JellyView* jelly2 = block2.FindJellyViewAt(colorMatrixIndexInBlock2);
    // One jelly can be found from several cells, so the pointers are compared to keep a jelly from
    // being paired with itself. An empty cell on either side ends the check too.
    if (!jelly1 || !jelly2 || jelly1 == jelly2 || jelly1->ColorType() != jelly2->ColorType()) return;
    const std::array<JellyView*, 2> pair{jelly1, jelly2};
    // Only the first batch holding either jelly is extended. With {A,B} and {C,D} already listed,
    // the pair B-C turns the first into {A,B,C} and leaves {C,D} overlapping it, which the
    // combining step resolves later.
    if (JellyViewMergeBatch* batch = FindMergeBatchContainingJellyViews(mergableBatches, pair)) {
        // At least one of the two is already in this batch, and which one is not known here, so
        // both are offered.
        batch->TryAddJellyView(jelly1);
        batch->TryAddJellyView(jelly2);
    } else {
        mergableBatches.emplace_back(pair);
    }
}

// One pass joins each batch into the first earlier one it shares a jelly with; a batch bridging
// two earlier ones leaves those two overlapping, so passes repeat until one joins nothing.
JellyBlocksController::MergeBatches
JellyBlocksController::CombineMergeBatchesWithSameJellyViews(const MergeBatches& originalBatches) {
    MergeBatches combined;
    MergeBatches scratch;
    CombineMergeBatchesWithSameJellyViews(originalBatches, combined, scratch);
    return combined;
}

void JellyBlocksController::CombineMergeBatchesWithSameJellyViews(const MergeBatches& originalBatches, MergeBatches& out,
                                                                  MergeBatches& scratch) {
    // `scratch` holds the passes' input, `out` their result; assigning reuses their storage.
    scratch = originalBatches;
    // Traced with {1,2}, {3,4}, {2,3}: the first pass gives {1,2,3} and {3,4}, the second
    // {1,2,3,4}, and the third joins nothing and returns. Every repeated pass starts with fewer
    // batches than the one before, so the loop ends; empty input returns after one pass.
    while (true) {
        // Cleared on each pass because after the swap it holds the previous input. For this reason
        // `out` and `scratch` must be two different lists.
        out.clear();
        for (const JellyViewMergeBatch& batch : scratch) {
            if (JellyViewMergeBatch* target = FindMergeBatchContainingJellyViews(out, batch))
                target->AddJellyViewsFromAnotherBatch(batch);
            else
                out.push_back(batch);
        }
        // Equal sizes mean each batch was copied without a join, so no two batches in `out` share
        // a jelly any more.
        if (out.size() == scratch.size()) return;
        std::swap(scratch, out);
    }
}

// Gives the first match in list order, or nullptr. The pointer refers to an element of
// mergeBatches, so use it before that list is changed.
JellyViewMergeBatch* JellyBlocksController::FindMergeBatchContainingJellyViews(MergeBatches& mergeBatches,
                                                                               std::span<JellyView* const> jellyViews) {
    for (JellyViewMergeBatch& batch : mergeBatches)
        if (batch.ContainsAnyJellyView(jellyViews)) return &batch;
    return nullptr;
}

JellyViewMergeBatch* JellyBlocksController::FindMergeBatchContainingJellyViews(MergeBatches& mergeBatches,
                                                                               const JellyViewMergeBatch& otherBatch) {
    return FindMergeBatchContainingJellyViews(mergeBatches, otherBatch.JellyViews());
}

// Scans the matrix row by row and returns the first mergeable jelly of the colour that no cached
// batch holds. It does not check hasCachedMergeBatches: with a cleared cache, every mergeable
// jelly of that colour qualifies.
JellyView* JellyBlocksController::FindJellyViewNotInCachedMergeBatches(JellyColorType colorType) const {
    const auto inCache = [this](const JellyView* jelly) {
        return std::any_of(cachedMergeBatches.begin(), cachedMergeBatches.end(),
                           [jelly](const JellyViewMergeBatch& batch) { return batch.Contains(jelly); });
    };
    for (const auto& row : jellyBlocksMatrix)
        for (JellyBlock* block : row) {
            if (!block || !block->HasAnyJelly()) continue;
            const int count = block->GetJelliesCount();
            for (int i = 0; i < count; ++i) {
                JellyView* jelly = block->FindJellyViewAt(i);
                // The cache lookup walks through the batches, so it comes last, after the cheaper
                // tests have ruled out most candidates.
                if (jelly && jelly->ColorType() == colorType && jelly->CanMerge() && !inCache(jelly)) return jelly;
            }
        }
    return nullptr;
}

void JellyBlocksController::ResetAllJellyViewsMaterial() {
    PerformActionOnEachJellyBlockInMatrix([](JellyBlock& block) { block.ResetJelliesMaterials(); });
}

void JellyBlocksController::HighlightJellyViewsInMergeBatches(const MergeBatches& mergeBatches) {
    // Without a provider there are no materials to hand out, so the jellies keep the ones they
    // have.
    if (!colorMaterialProvider) return;
    PerformActionOnJellyViewInMergeBatch(&mergeBatches, [this](JellyView& jelly) {
        jelly.SetJellySharedMaterial(colorMaterialProvider->ProvideHighlightedMaterial(jelly.ColorType()));
    });
    // Called once after all jellies have been switched, not per jelly, and also when mergeBatches
    // is empty.
    colorMaterialProvider->AnimateHighlightMaterials();
}

// Counterpart of the highlighting above; pass the same batches to take it back, since jellies
// outside them are not touched here.
void JellyBlocksController::NonHighlightJellyViewsInMergeBatches(const MergeBatches& mergeBatches) {
    if (!colorMaterialProvider) return;
    PerformActionOnJellyViewInMergeBatch(&mergeBatches, [this](JellyView& jelly) {
        jelly.SetJellySharedMaterial(colorMaterialProvider->ProvideNonHighlightedMaterial(jelly.ColorType()));
    });
    colorMaterialProvider->AnimateNonHighlightMaterials();
}

} // namespace wg
