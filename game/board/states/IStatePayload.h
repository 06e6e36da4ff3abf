#pragma once
#include "game/board/states/IExitableState.h"

namespace wg {

// A state entered with one or more arguments (the sliding states take the grabbed block).
template <class... Payloads>
class IStatePayload : public virtual IExitableState {
public:
    virtual void OnEnter(Payloads... payloads) = 0;
};

} // namespace wg
