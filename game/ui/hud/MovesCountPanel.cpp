/*
 * Mirrors the controller's remaining moves in a text, from StartUpdateView until StopUpdateView or
 * destruction; Construct has to supply the controller first.
 */
#include "game/ui/hud/MovesCountPanel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/board/MovesController.h"

namespace wg {

void MovesCountPanel::Construct(MovesController* movesController) {
    // Detaches from the previous controller while its pointer is still held.
    StopUpdateView();
    _movesController = movesController;
    _movesControllerObject = movesController ? movesController->GetObjectRef() : ObjectRef();
}

void MovesCountPanel::StartUpdateView() {
    if (!_movesController || !_movesControllerObject.IsAlive()) return;
    // Guards against double subscription, while the number is redrawn on every successful call.
    if (!_following) {
        _movesController->onInitialized.Subscribe<&MovesCountPanel::UpdateView>(this);
        _movesController->onLeftMovesCountChanged.Subscribe<&MovesCountPanel::UpdateView>(this);
        _following = true;
    }
    UpdateView();
}

void MovesCountPanel::StopUpdateView() {
    if (!_following) return;
    _following = false;
    // The ObjectRef tells whether the raw pointer may still be used to unsubscribe.
    if (!_movesControllerObject.IsAlive()) return;
    _movesController->onInitialized.Unsubscribe<&MovesCountPanel::UpdateView>(this);
    _movesController->onLeftMovesCountChanged.Unsubscribe<&MovesCountPanel::UpdateView>(this);
}

void MovesCountPanel::UpdateView() {
    if (movesCountText && _movesController) movesCountText->text = std::to_string(_movesController->LeftMovesCount());
}

} // namespace wg
