/*
 * An input state with empty enter and exit steps: it subscribes to no pointer event and has no
 * per-frame update.
 */
#pragma once
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/states/IState.h"

namespace wg {

// No press is looked at.
class JellyBlocksSlideInputController::StateDisabled final : public IState {
public:
    static constexpr std::string_view kName = "StateDisabled";

    void OnEnter() override {}
    void OnExit() override {}
    std::string_view Name() const override { return kName; }
};

} // namespace wg
