#include "game/board/input/StateSlideVerticalOrHorizontalDecision.h"

#include <cmath>

#include "game/framework/Events.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

void JellyBlocksSlideInputController::StateSlideVerticalOrHorizontalDecision::OnEnter(JellyBlock& block) {
    jellyBlock = &block;
    _blockObject = block.GetObjectRef();
    slideDelta = glm::vec2(0.0f);
    Events::PointerUp.Subscribe<&StateSlideVerticalOrHorizontalDecision::OnPointerUp>(this);
}

void JellyBlocksSlideInputController::StateSlideVerticalOrHorizontalDecision::OnExit() {
    Events::PointerUp.Unsubscribe<&StateSlideVerticalOrHorizontalDecision::OnPointerUp>(this);
    jellyBlock = nullptr;
    _blockObject = {};
}

void JellyBlocksSlideInputController::StateSlideVerticalOrHorizontalDecision::OnUpdate() {
    slideDelta += FrameDrag();
    const bool horizontal = std::fabs(slideDelta.x) >= host.slideDeltaToSelectAxis;
    const bool vertical = !horizontal && std::fabs(slideDelta.y) >= host.slideDeltaToSelectAxis;
    if (!horizontal && !vertical) return;

    // The press was taken on a ready board; a level reset or an outcome since then (board busy,
    // block gone) ends it here rather than starting a slide the board cannot take.
    IJellyBlocksBoard* board = host.Board();
    if (!board || !board->IsReadyForSlide() || (!_blockObject.IsNull() && !_blockObject.IsAlive())) {
        host.ChangeState(StateKind::WaitForInput);
        return;
    }
    JellyBlock& block = *jellyBlock;
    if (horizontal)
        host.ChangeState(StateKind::SlideHorizontal, block, slideDelta.x);
    else
        host.ChangeState(StateKind::SlideVertical, block, slideDelta.y);
}

void JellyBlocksSlideInputController::StateSlideVerticalOrHorizontalDecision::OnPointerUp() {
    host.ChangeState(StateKind::WaitForInput);
}

} // namespace wg
