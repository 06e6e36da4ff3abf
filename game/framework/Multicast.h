#pragma once
// A controller's own callback list (onReadyForSlide, onGoalChanged). Unlike the catalog events it
// runs its subscribers oldest first, over the list as it stood when the raise began: a subscriber
// removed during the raise still runs in it, one added does not.
//
//   onGoalChanged += Delegate<void(LevelGoal)>::Bind<&Hud::OnGoalChanged>(this);
//   onGoalChanged.Subscribe<&Hud::OnGoalChanged>(this);
//   onGoalChanged.Invoke(goal);
//
// The snapshot lives in a buffer kept between raises (nested raises stack on it), so a steady
// raise allocates nothing.
#include <cstddef>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Log.h"
#include "game/framework/Delegate.h"

namespace wg {

// The part of every callback list that does not depend on its arguments: the lists are kept as
// DelegateBase, so one copy of this code serves them all.
class MulticastBase {
public:
    MulticastBase() = default;
    MulticastBase(const MulticastBase&) = delete;
    MulticastBase& operator=(const MulticastBase&) = delete;

    // Room for this many subscribers (and their snapshot), for lists filled in the middle of play.
    void Reserve(std::size_t count);

    int SubscriberCount() const { return static_cast<int>(_handlers.size()); }
    bool IsEmpty() const { return _handlers.empty(); }
    void Clear() { _handlers.clear(); }

protected:
    // Duplicates are allowed and run once per entry.
    void Add(const DelegateBase& handler);
    // Removes the latest equal entry; an unknown handler is ignored.
    void Remove(const DelegateBase& handler);
    // Runs `call` on each entry of the list as it stands now, oldest first.
    void Raise(FunctionRef<void(const DelegateBase&)> call);

private:
    void DropDead(const DelegateBase& handler);

    std::vector<DelegateBase> _handlers;
    std::vector<DelegateBase> _snapshot;
};

template <class... Args>
class Multicast : public MulticastBase {
public:
    using Handler = Delegate<void(Args...)>;

    Multicast& operator+=(const Handler& handler) { return Subscribe(handler); }
    Multicast& operator-=(const Handler& handler) { return Unsubscribe(handler); }

    Multicast& Subscribe(const Handler& handler) {
        Add(handler);
        return *this;
    }

    template <auto Method, class C>
    Multicast& Subscribe(C* receiver) {
        return Subscribe(Handler::template Bind<Method>(receiver));
    }

    Multicast& Unsubscribe(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    template <auto Method, class C>
    Multicast& Unsubscribe(C* receiver) {
        return Unsubscribe(Handler::template Bind<Method>(receiver));
    }

    void Invoke(const Args&... args) {
        Raise([&](const DelegateBase& handler) { Handler{handler}(args...); });
    }
};

} // namespace wg
