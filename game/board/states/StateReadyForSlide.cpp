/*
 * Signals, once the state is entered, that a slide may begin.
 */
#include "game/board/states/StateReadyForSlide.h"

namespace wg {

void JellyBlocksController::StateReadyForSlide::OnEnter() { host.onReadyForSlide.Invoke(); }

} // namespace wg
