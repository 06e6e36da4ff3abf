#pragma once
// Owns every running routine, in start order, and resumes them once per frame.
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace wg {

class Behaviour;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    void StopAllEverywhere();
    // Resumes, in start order, every routine that was running when the step began and whose wait
    // is over. Routines started during the step wait for the next one.
    void Step(float scaledDt, float unscaledDt);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;
    size_t CountOwnedBy(const Behaviour* owner) const;

private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        Behaviour* owner;
        bool running;
        bool stopRequested;
    };
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    // Runs one step; returns false when the routine is over and its entry was freed.
    void Resume(size_t index);
    void Compact();

    std::vector<Entry> _entries; // sorted by id (start order)
    uint64_t _nextId = 1;
    int _depth = 0; // nested Resume calls; entries are compacted only at depth 0
};

} // namespace wg
