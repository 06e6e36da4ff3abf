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
    // Resumes, in start order, every routine whose wait is over and that has not stepped in this
    // frame yet (a routine started during this frame's updates takes its next step next frame).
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
        int64_t frame; // frame of its last step: a routine steps at most once per frame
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
