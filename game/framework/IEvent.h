#pragma once
// The part of every event that does not depend on its arguments: its name, its subscriber list
// (kept as DelegateBase, so the list is handled by one copy of the code for every event), the
// duplicate subscription report, and its place in the process-wide registry that the leak check
// and the between-tests reset walk.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "game/framework/Delegate.h"

namespace wg {

class IEvent {
public:
    // `name` is a literal (the catalogs pass their identifiers): it is kept, not copied.
    explicit IEvent(const char* name);
    virtual ~IEvent();
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    std::string_view Name() const { return _name; }
    // Reports a subscription that was already there. Nothing is thrown: the caller carries on.
    void ThrowSubscribeException() const;

    int SubscriberCount() const { return _liveCount; }
    void ClearSubscribers();

protected:
    // A duplicate is reported and still appended: it then runs once per entry.
    void Add(const DelegateBase& handler);
    // Removes the earliest equal entry; an unknown handler is ignored.
    void Remove(const DelegateBase& handler);
    bool Contains(const DelegateBase& handler) const;
    // Runs `call` on each live entry from the last to the first; see Event.h for what a raise
    // sees of subscriptions made or removed during it.
    void Raise(FunctionRef<void(const DelegateBase&)> call);

private:
    struct Entry {
        DelegateBase handler;
        bool removed;
    };

    void RemoveAt(std::size_t i);
    // One error per raise that met receivers destroyed without unsubscribing.
    void ReportDroppedSubscribers(int count) const;

    const char* _name;
    std::vector<Entry> _entries;
    int _liveCount = 0;
    int _raiseDepth = 0;
    bool _hasRemoved = false;
};

} // namespace wg
