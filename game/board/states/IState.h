#pragma once
#include "game/board/states/IExitableState.h"

namespace wg {

// A state entered without an argument.
class IState : public virtual IExitableState {
public:
    virtual void OnEnter() = 0;
};

} // namespace wg
