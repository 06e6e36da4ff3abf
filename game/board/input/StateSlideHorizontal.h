/*
 * Passes the drag handled by the shared StateSlide to the board as a horizontal slide; start,
 * movement and finish each fetch the board afresh and do nothing without one.
 */
#pragma once
#include "game/board/input/StateSlide.h"

namespace wg {

class JellyBlocksSlideInputController::StateSlideHorizontal final : public StateSlide {
public:
    static constexpr std::string_view kName = "StateSlideHorizontal";

    using StateSlide::StateSlide;
    std::string_view Name() const override { return kName; }

protected:
    void StartSlide(JellyBlock& block) override {
        if (IJellyBlocksBoard* board = host.Board()) board->StartSlideHorizontal(block);
    }
    void FinishSlide() override {
        if (IJellyBlocksBoard* board = host.Board()) board->FinishSlideHorizontal();
    }
    // Dropping y keeps a slanted drag on its row.
    void ApplySlideInput(glm::vec2 input) override {
        if (IJellyBlocksBoard* board = host.Board()) board->ApplyHorizontalSlideDelta(input.x);
    }
};

} // namespace wg
