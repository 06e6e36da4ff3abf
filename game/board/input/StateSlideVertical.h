/*
 * Vertical twin of the horizontal slide: the shared StateSlide drives the drag, and these
 * overrides turn its start, movement and finish into the board's vertical calls, skipping them
 * when there is no board.
 */
#pragma once
#include "game/board/input/StateSlide.h"

namespace wg {

class JellyBlocksSlideInputController::StateSlideVertical final : public StateSlide {
public:
    static constexpr std::string_view kName = "StateSlideVertical";

    using StateSlide::StateSlide;
    std::string_view Name() const override { return kName; }

protected:
    void StartSlide(JellyBlock& block) override {
        if (IJellyBlocksBoard* board = host.Board()) board->StartSlideVertical(block);
    }
    // The axis is fixed by the class, so a slide begun vertically also finishes vertically.
    void FinishSlide() override {
        if (IJellyBlocksBoard* board = host.Board()) board->FinishSlideVertical();
    }
    // Positive vertical drag is upwards, which the board takes as towards row 0.
    void ApplySlideInput(glm::vec2 input) override {
        if (IJellyBlocksBoard* board = host.Board()) board->ApplyVerticalSlideDelta(input.y);
    }
};

} // namespace wg
