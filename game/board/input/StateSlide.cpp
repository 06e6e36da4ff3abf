#include "game/board/input/StateSlide.h"

#include "game/framework/Events.h"

namespace wg {

void JellyBlocksSlideInputController::StateSlide::OnEnter(JellyBlock& block, float initialDelta) {
    StartSlide(block);
    // The drag gathered while the axis was chosen moves the line at once.
    ApplySlideInput(glm::vec2(initialDelta * host.scrollSensitivity));
    Events::PointerUp.Subscribe<&StateSlide::OnPointerUp>(this);
}

void JellyBlocksSlideInputController::StateSlide::OnExit() {
    Events::PointerUp.Unsubscribe<&StateSlide::OnPointerUp>(this);
    FinishSlide();
}

void JellyBlocksSlideInputController::StateSlide::OnUpdate() { ApplySlideInput(FrameDrag() * host.scrollSensitivity); }

void JellyBlocksSlideInputController::StateSlide::OnPointerUp() { host.ChangeState(StateKind::WaitForInput); }

} // namespace wg
