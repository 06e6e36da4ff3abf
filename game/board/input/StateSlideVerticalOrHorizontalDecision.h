#pragma once
#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/input/IUpdatableState.h"
#include "game/board/states/IStatePayload.h"

namespace wg {

// A block is held; the drag adds up until one axis passes the threshold (x is tested first, so a
// frame on which both pass chooses horizontal). A release before that touches nothing.
class JellyBlocksSlideInputController::StateSlideVerticalOrHorizontalDecision final
    : public IStatePayload<JellyBlock&>,
      public IUpdatableState {
public:
    static constexpr std::string_view kName = "StateSlideVerticalOrHorizontalDecision";

    explicit StateSlideVerticalOrHorizontalDecision(JellyBlocksSlideInputController& owner) : host(owner) {}

    void OnEnter(JellyBlock& block) override;
    void OnExit() override;
    void OnUpdate() override;
    std::string_view Name() const override { return kName; }

    void OnPointerUp();

    glm::vec2 slideDelta{0.0f};
    JellyBlock* jellyBlock = nullptr;
    JellyBlocksSlideInputController& host;

private:
    ObjectRef _blockObject;
};

} // namespace wg
