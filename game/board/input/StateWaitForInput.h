#pragma once
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/states/IState.h"

namespace wg {

// Listens for a press. A press that finds the board busy or no block under the pointer is ignored
// for its whole duration: only the next press is looked at.
class JellyBlocksSlideInputController::StateWaitForInput final : public IState {
public:
    static constexpr std::string_view kName = "StateWaitForInput";

    explicit StateWaitForInput(JellyBlocksSlideInputController& owner) : host(owner) {}

    void OnEnter() override;
    void OnExit() override;
    std::string_view Name() const override { return kName; }

    void OnPointerDown();

    JellyBlocksSlideInputController& host;
};

} // namespace wg
