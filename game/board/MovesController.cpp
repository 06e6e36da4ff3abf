#include "game/board/MovesController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/board/JellyBlocksController.h"

namespace wg {

void MovesController::Awake() {
    Base::Awake();
    if (!blocksController) {
        Log::Error(TextFormat::Concat(gameObject().Name(), ": MovesController has no board; moves will not count"));
        return;
    }
    blocksController->onJellyBlocksMatrixSlided.Subscribe<&MovesController::OnJellyBlocksMatrixSlided>(this);
    _subscribedBoard = blocksController;
}

void MovesController::OnDestroy() {
    if (_subscribedBoard)
        _subscribedBoard->onJellyBlocksMatrixSlided.Unsubscribe<&MovesController::OnJellyBlocksMatrixSlided>(this);
    _subscribedBoard = nullptr;
    Base::OnDestroy();
}

// 64-bit difference: a huge count against a negative limit must not wrap into "moves left".
int32_t MovesController::LeftMovesCount() const {
    const int64_t left = int64_t{_maxMovesCount} - int64_t{_currentMovesCount};
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
}

bool MovesController::IsMaxMovesCountReached() const {
    return int64_t{_maxMovesCount} - int64_t{_currentMovesCount} <= 0;
}

void MovesController::SetMaxMovesCount(int32_t maxMovesCount) {
    _currentMovesCount = 0;
    _maxMovesCount = maxMovesCount;
    onInitialized.Invoke();
}

void MovesController::OnJellyBlocksMatrixSlided() {
    // Saturates instead of wrapping: a counter this high already means no moves are left.
    if (_currentMovesCount < std::numeric_limits<int32_t>::max()) ++_currentMovesCount;
    onLeftMovesCountChanged.Invoke();
}

} // namespace wg
