/*
 * Forwards board calls to a JellyBlocksController while its scene object is alive. Reset stores
 * the raw pointer together with an ObjectRef, and IsAlive consults that reference before a
 * forwarding method touches the pointer. Once the board is gone, commands do nothing and
 * IsReadyForSlide answers false.
 */
#include "game/board/input/JellyBlocksBoardLink.h"

#include "game/board/JellyBlocksController.h"

namespace wg {

void JellyBlocksBoardLink::Reset(JellyBlocksController* board) {
    _board = board;
    // A null board clears the reference too, so nothing of the previous board remains.
    _boardObject = board ? board->GetObjectRef() : ObjectRef{};
}

// The pointer is tested first because a null reference alone would pass as alive even with no
// board set.
bool JellyBlocksBoardLink::IsAlive() const {
    // A board not yet placed on a scene object has a null reference and is taken as alive.
    return _board && (_boardObject.IsNull() || _boardObject.IsAlive());
}

bool JellyBlocksBoardLink::IsReadyForSlide() const { return IsAlive() && _board->IsReadyForSlide(); }

void JellyBlocksBoardLink::StartSlideHorizontal(JellyBlock& block) {
    if (IsAlive()) _board->StartSlideHorizontal(block);
}

void JellyBlocksBoardLink::StartSlideVertical(JellyBlock& block) {
    if (IsAlive()) _board->StartSlideVertical(block);
}

void JellyBlocksBoardLink::ApplyHorizontalSlideDelta(float delta) {
    if (IsAlive()) _board->ApplyHorizontalSlideDelta(delta);
}

void JellyBlocksBoardLink::ApplyVerticalSlideDelta(float delta) {
    if (IsAlive()) _board->ApplyVerticalSlideDelta(delta);
}

void JellyBlocksBoardLink::FinishSlideHorizontal() {
    if (IsAlive()) _board->FinishSlideHorizontal();
}

void JellyBlocksBoardLink::FinishSlideVertical() {
    if (IsAlive()) _board->FinishSlideVertical();
}

void JellyBlocksBoardLink::Clear() {
    if (IsAlive()) _board->Clear();
}

void JellyBlocksBoardLink::Build(const Level& level) {
    if (IsAlive()) _board->Build(level);
}

void JellyBlocksBoardLink::DisableActions() {
    if (IsAlive()) _board->DisableActions();
}

void JellyBlocksBoardLink::HideAllJellies() {
    if (IsAlive()) _board->HideAllJellies();
}

void JellyBlocksBoardLink::PrintBlocksColorMatrix() {
    if (IsAlive()) _board->PrintBlocksColorMatrix();
}

// A reference cannot stand for a missing board, so nothing is checked here and the caller must
// test IsAlive() first.
Multicast<>& JellyBlocksBoardLink::ReadyForSlideEvent() { return _board->onReadyForSlide; }

} // namespace wg
