#pragma once
// Base of the elements of the pool registry (PoolsManager). An element is either handed out
// (active, subscribed) or idle (inactive, unsubscribed, under its pool's holder object).
#include "game/ui/Base.h"

namespace wg {

class PoolableElement : public Base {
public:
    // Called after the element is switched on when handed out / before it is switched off when
    // taken back.
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    virtual void OnRetrieved() {}
    virtual void OnReturned() {}
    // Whether a level reset (PoolsManager::ReturnAllElements) takes this class's elements back.
    virtual bool IsReturnToPoolWithAllElements() const { return true; }

protected:
    PoolableElement() = default;
    PoolableElement(const PoolableElement& other) : Base(other) {}
};

} // namespace wg
