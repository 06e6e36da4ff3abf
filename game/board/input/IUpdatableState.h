#pragma once
#include "game/board/JellyBlocksSlideInputController.h"

namespace wg {

// A state that runs once per frame while it is current.
class JellyBlocksSlideInputController::IUpdatableState {
public:
    virtual ~IUpdatableState() = default;
    virtual void OnUpdate() = 0;
};

} // namespace wg
