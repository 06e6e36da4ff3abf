#pragma once
#include "game/board/JellyBlocksController.h"
#include "game/board/states/IState.h"

namespace wg {

// The board is still and takes the next slide.
class JellyBlocksController::StateReadyForSlide final : public IState {
public:
    static constexpr std::string_view kName = "StateReadyForSlide";

    explicit StateReadyForSlide(JellyBlocksController& owner) : host(owner) {}

    // Raises onReadyForSlide.
    void OnEnter() override;
    void OnExit() override {}
    std::string_view Name() const override { return kName; }

    JellyBlocksController& host;
};

} // namespace wg
