/*
 * Declares the column's answers to the axis hooks of StateSlideBlocks. The base keeps the
 * distance, the line and the order of calls, so nothing is stored here.
 */
#pragma once
#include "game/board/states/StateSlideBlocks.h"

namespace wg {

// Slides the grabbed block's column.
class JellyBlocksController::StateSlideBlocksVertically final : public StateSlideBlocks {
public:
    static constexpr std::string_view kName = "StateSlideBlocksVertically";

    using StateSlideBlocks::StateSlideBlocks;
    std::string_view Name() const override { return kName; }

protected:
    // Called after the start cell is known and before the start notices, which hand the bounds to
    // the blocks.
    SlideBounds CalculateSlideBounds() override;
    void CalculateSlideBlocks(std::vector<JellyBlock*>& blocks) override;
    void NotifyBlockAboutStartSlide(JellyBlock& block) override;
    void NotifyBlockAboutFinishSlide(JellyBlock& block) override;
    // Locked by the level, or interrupted by a hole.
    bool IsAxisLocked() override;
    void ShiftJellyBlocksOnNegativeSlideDelta() override;
    // Has to move the column by exactly one cell, as the base takes one pitch off the distance for
    // it.
    void ShiftJellyBlocksOnPositiveSlideDelta() override;
    void ApplySlideToJellyBlock(JellyBlock& block, glm::vec3 pivotPosition) override;
};

} // namespace wg
