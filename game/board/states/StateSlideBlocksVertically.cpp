/*
 * Fits the common slide to a column. The column index of the start cell serves all hooks and stays
 * right while the grabbed block changes rows. Screen up is the positive z direction here, so drag
 * distance and grid shifts must agree on that sign.
 */
#include "game/board/states/StateSlideBlocksVertically.h"

#include "game/presentation/JellyBlock.h"

namespace wg {

using State = JellyBlocksController::StateSlideBlocksVertically;

SlideBounds State::CalculateSlideBounds() {
    return host.CalculateSlideBoundsForColumn(blockStartSlideMatrixIndex.columnIndex);
}

void State::CalculateSlideBlocks(std::vector<JellyBlock*>& blocks) {
    host.FindJellyBlocksInColumn(blockStartSlideMatrixIndex.columnIndex, blocks);
}

void State::NotifyBlockAboutStartSlide(JellyBlock& block) { block.OnStartSlideVertically(slideBounds); }

void State::NotifyBlockAboutFinishSlide(JellyBlock& block) { block.OnFinishSlideVertically(); }

bool State::IsAxisLocked() {
    const int column = blockStartSlideMatrixIndex.columnIndex;
    return host.IsColumnLocked(column) || host.IsColumnInterruptedByHole(column);
}

// Positive slides go up (towards row 0).
void State::ShiftJellyBlocksOnNegativeSlideDelta() {
    host.ShiftJellyBlocksDownInColumn(blockStartSlideMatrixIndex.columnIndex);
}

// The shift direction must match the sign used in ApplySlideToJellyBlock, or the blocks would jump
// when the grid turns.
void State::ShiftJellyBlocksOnPositiveSlideDelta() {
    host.ShiftJellyBlocksUpInColumn(blockStartSlideMatrixIndex.columnIndex);
}

// The distance goes onto z, not y: a centre at z = 2 with a distance of 0.4 gives 2.4.
void State::ApplySlideToJellyBlock(JellyBlock& block, glm::vec3 pivotPosition) {
    block.ApplyVerticalSlide(pivotPosition + glm::vec3(0.0f, 0.0f, slideDistanceFromBlockPivot), slideBounds,
                             host.JellyBlockViewWidth());
}

} // namespace wg
