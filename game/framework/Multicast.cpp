#include "game/framework/Multicast.h"

#include "engine/core/Log.h"

namespace wg {

void MulticastBase::Reserve(std::size_t count) {
    _handlers.reserve(count);
    _snapshot.reserve(count);
}

void MulticastBase::Add(const DelegateBase& handler) {
    // The snapshot has room for every subscriber, so the first raise allocates nothing.
    if (_snapshot.capacity() < _handlers.size() + 1) _snapshot.reserve(2 * (_handlers.size() + 1));
    _handlers.push_back(handler);
}

void MulticastBase::Remove(const DelegateBase& handler) {
    for (std::size_t i = _handlers.size(); i-- > 0;)
        if (_handlers[i].SameTarget(handler)) {
            _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
}

void MulticastBase::Raise(FunctionRef<void(const DelegateBase&)> call) {
    if (_handlers.empty()) return;
    const std::size_t base = _snapshot.size();
    // One by one: a range insert is much more code than a push_back.
    for (const DelegateBase& handler : _handlers) _snapshot.push_back(handler);
    const std::size_t end = _snapshot.size();
    int dropped = 0;
    for (std::size_t i = base; i < end; ++i) {
        // A copy: a nested raise may grow the buffer.
        const DelegateBase handler = _snapshot[i];
        if (!handler.IsReceiverAlive()) {
            DropDead(handler);
            ++dropped;
            continue;
        }
        call(handler);
    }
    // Shrunk one by one: resize would bring its growing path too.
    while (_snapshot.size() > base) _snapshot.pop_back();
    if (dropped > 0)
        Log::Error("Callback list: dropped subscriber(s) whose object was destroyed without unsubscribing");
}

void MulticastBase::DropDead(const DelegateBase& handler) {
    for (std::size_t i = 0; i < _handlers.size(); ++i)
        if (_handlers[i].SameTarget(handler) && !_handlers[i].IsReceiverAlive()) {
            _handlers.erase(_handlers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

} // namespace wg
