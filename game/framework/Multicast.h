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

#include "engine/core/Log.h"
#include "game/framework/Delegate.h"

namespace wg {

template <class... Args>
class Multicast {
public:
    using Handler = Delegate<void(Args...)>;

    Multicast() = default;
    Multicast(const Multicast&) = delete;
    Multicast& operator=(const Multicast&) = delete;

    Multicast& operator+=(const Handler& handler) { return Subscribe(handler); }
    Multicast& operator-=(const Handler& handler) { return Unsubscribe(handler); }

    // Room for this many subscribers (and their snapshot), for lists filled in the middle of play.
    void Reserve(std::size_t count) {
        _handlers.reserve(count);
        _snapshot.reserve(count);
    }

    // Duplicates are allowed and run once per entry.
    Multicast& Subscribe(const Handler& handler) {
        // The snapshot has room for every subscriber, so the first raise allocates nothing.
        if (_snapshot.capacity() < _handlers.size() + 1) _snapshot.reserve(2 * (_handlers.size() + 1));
        _handlers.push_back(handler);
        return *this;
    }

    template <auto Method, class C>
    Multicast& Subscribe(C* receiver) {
        return Subscribe(Handler::template Bind<Method>(receiver));
    }

    // Removes the latest equal entry; an unknown handler is ignored.
    Multicast& Unsubscribe(const Handler& handler) {
        for (std::size_t i = _handlers.size(); i-- > 0;)
            if (_handlers[i] == handler) {
                _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        return *this;
    }

    template <auto Method, class C>
    Multicast& Unsubscribe(C* receiver) {
        return Unsubscribe(Handler::template Bind<Method>(receiver));
    }

    void Invoke(const Args&... args) {
        if (_handlers.empty()) return;
        const std::size_t base = _snapshot.size();
        // One by one: a range insert is much more code per handler type than a push_back.
        for (const Handler& handler : _handlers) _snapshot.push_back(handler);
        const std::size_t end = _snapshot.size();
        int dropped = 0;
        for (std::size_t i = base; i < end; ++i) {
            // A copy: a nested raise may grow the buffer.
            const Handler handler = _snapshot[i];
            if (!handler.IsReceiverAlive()) {
                DropDead(handler);
                ++dropped;
                continue;
            }
            handler(args...);
        }
        // Shrunk one by one: resize would bring its growing path too.
        while (_snapshot.size() > base) _snapshot.pop_back();
        if (dropped > 0)
            Log::Error("Callback list: dropped subscriber(s) whose object was destroyed without unsubscribing");
    }

    int SubscriberCount() const { return static_cast<int>(_handlers.size()); }
    bool IsEmpty() const { return _handlers.empty(); }
    void Clear() { _handlers.clear(); }

private:
    void DropDead(const Handler& handler) {
        for (std::size_t i = 0; i < _handlers.size(); ++i)
            if (_handlers[i] == handler && !_handlers[i].IsReceiverAlive()) {
                _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    std::vector<Handler> _handlers;
    std::vector<Handler> _snapshot;
};

} // namespace wg
