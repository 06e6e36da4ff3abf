/*
 * Turns a press on a slidable block into the start of axis selection, listening to the pointer
 * only between OnEnter and OnExit.
 */
#include "game/board/input/StateWaitForInput.h"

#include "engine/core/Log.h"
#include "game/framework/Events.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

void JellyBlocksSlideInputController::StateWaitForInput::OnEnter() {
    const auto handler = Event<>::Handler::Bind<&StateWaitForInput::OnPointerDown>(this);
    // Entering again while still subscribed must not make one press run the handler twice.
    if (!Events::PointerDown.IsSubscribed(handler)) Events::PointerDown.Subscribe(handler);
}

void JellyBlocksSlideInputController::StateWaitForInput::OnExit() {
    Events::PointerDown.Unsubscribe<&StateWaitForInput::OnPointerDown>(this);
}

void JellyBlocksSlideInputController::StateWaitForInput::OnPointerDown() {
    IJellyBlocksBoard* board = host.Board();
    if (!board) {
        Log::Error("JellyBlocksSlideInputController: no board to slide, press ignored");
        return;
    }
    if (!board->IsReadyForSlide()) return;
    JellyBlock* block = nullptr;
    // The block pointer is dereferenced only after detection succeeds, so this test must come
    // first.
    if (!host.IsJellyBlockDetected(block)) return;
    host.ChangeState(StateKind::SlideVerticalOrHorizontalDecision, *block);
}

} // namespace wg
