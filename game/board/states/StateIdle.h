#pragma once
#include "game/board/JellyBlocksController.h"
#include "game/board/states/IState.h"

namespace wg {

// The board waits: before the first Build, after Clear and after DisableActions.
class JellyBlocksController::StateIdle final : public IState {
public:
    static constexpr std::string_view kName = "StateIdle";

    void OnEnter() override {}
    void OnExit() override {}
    std::string_view Name() const override { return kName; }
};

} // namespace wg
