/*
 * Keeps one event's subscriber list and runs it newest first, staying valid while handlers
 * subscribe, unsubscribe, clear the list or raise again from inside a call. A single removal
 * erases its entry at once when no raise is running and only marks it otherwise; the outermost
 * raise sweeps the marks at its end. The live count leaves out marked entries, so during a raise
 * it can be smaller than the list.
 */
#include "game/framework/IEvent.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/framework/EventRegistry.h"

namespace wg {

IEvent::IEvent(const char* name) : _name(name) { EventRegistry::Add(this); }

IEvent::~IEvent() { EventRegistry::Remove(this); }

void IEvent::ThrowSubscribeException() const {
    Log::Error(TextFormat::Concat("Event duplicate subscription detected: ", _name));
}

void IEvent::ReportDroppedSubscribers(int count) const {
    Log::Error(TextFormat::Concat("Event ", _name, ": dropped ", TextFormat::ToText(count),
                                  " subscriber(s) whose object was destroyed without unsubscribing"));
}

void IEvent::Add(const DelegateBase& handler) {
    if (Contains(handler)) ThrowSubscribeException();
    _entries.push_back({handler, false});
    ++_liveCount;
}

void IEvent::Remove(const DelegateBase& handler) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].removed || !_entries[i].handler.SameTarget(handler)) continue;
        RemoveAt(i);
        break;
    }
}

// Marked entries do not count, so a handler that unsubscribes and subscribes again within one
// raise is not reported as a duplicate.
bool IEvent::Contains(const DelegateBase& handler) const {
    for (const Entry& entry : _entries)
        if (!entry.removed && entry.handler.SameTarget(handler)) return true;
    return false;
}

void IEvent::Raise(FunctionRef<void(const DelegateBase&)> call) {
    ++_raiseDepth;
    int dropped = 0;
    // Entries appended during the raise lie beyond the starting count and are not reached.
    for (std::size_t i = _entries.size(); i-- > 0;) {
        if (_entries[i].removed) continue;
        if (!_entries[i].handler.IsReceiverAlive()) {
            // The depth is at least one here, so this only marks the entry and the indices of this
            // raise and any outer one stay valid.
            RemoveAt(i);
            ++dropped;
            continue;
        }
        // A copy: the handler may subscribe and so move the list.
        const DelegateBase handler = _entries[i].handler;
        call(handler);
    }
    if (dropped > 0) ReportDroppedSubscribers(dropped);
    // Removed entries were only marked while a raise ran; the outermost one sweeps them.
    if (--_raiseDepth == 0 && _hasRemoved) {
        std::erase_if(_entries, [](const Entry& e) { return e.removed; });
        _hasRemoved = false;
    }
}

void IEvent::ClearSubscribers() {
    // Erasing now would shift entries under the running raise. Marking three live entries brings
    // the count to 0, and the raise skips those it has not reached.
    if (_raiseDepth > 0) {
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (!_entries[i].removed) RemoveAt(i);
    } else {
        _entries.clear();
        _liveCount = 0;
    }
}

void IEvent::RemoveAt(std::size_t i) {
    --_liveCount;
    if (_raiseDepth > 0) {
        _entries[i].removed = true;
        _hasRemoved = true;
    } else {
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace wg
