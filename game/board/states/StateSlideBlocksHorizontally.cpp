/*
 * Fits the common slide to a row. The row index of the start cell picks the bounds, the blocks,
 * the locks and the shifts; it stays right for the whole slide, because a sideways move changes
 * only columns.
 */
#include "game/board/states/StateSlideBlocksHorizontally.h"

#include "game/presentation/JellyBlock.h"

namespace wg {

using State = JellyBlocksController::StateSlideBlocksHorizontally;

SlideBounds State::CalculateSlideBounds() { return host.CalculateSlideBoundsForRow(blockStartSlideMatrixIndex.rowIndex); }

void State::CalculateSlideBlocks(std::vector<JellyBlock*>& blocks) {
    host.FindJellyBlocksInRow(blockStartSlideMatrixIndex.rowIndex, blocks);
}

void State::NotifyBlockAboutStartSlide(JellyBlock& block) { block.OnStartSlideHorizontally(slideBounds); }

void State::NotifyBlockAboutFinishSlide(JellyBlock& block) { block.OnFinishSlideHorizontally(); }

// Asked again at each drag step, so a lock that changes during a slide counts from the next step
// on.
bool State::IsAxisLocked() {
    const int row = blockStartSlideMatrixIndex.rowIndex;
    return host.IsRowLocked(row) || host.IsRowInterruptedByHole(row);
}

void State::ShiftJellyBlocksOnNegativeSlideDelta() { host.ShiftJellyBlocksLeftInRow(blockStartSlideMatrixIndex.rowIndex); }

void State::ShiftJellyBlocksOnPositiveSlideDelta() { host.ShiftJellyBlocksRightInRow(blockStartSlideMatrixIndex.rowIndex); }

// The distance goes onto x: a cell centre at x = 2 with a distance of -0.4 puts the block at 1.6.
void State::ApplySlideToJellyBlock(JellyBlock& block, glm::vec3 pivotPosition) {
    block.ApplyHorizontalSlide(pivotPosition + glm::vec3(slideDistanceFromBlockPivot, 0.0f, 0.0f), slideBounds,
                               host.JellyBlockViewWidth());
}

} // namespace wg
