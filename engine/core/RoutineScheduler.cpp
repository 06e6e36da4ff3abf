/*
 * Runs coroutines one step at a time and pools their frames. Start appends an entry and runs the
 * first step at once; Step then visits the entries each frame and passes those whose wait is over
 * to Resume. A stopped routine is destroyed at once if suspended, or by Resume after its current
 * step. Dead entries keep a null handle until Compact erases them at depth zero, so indices stay
 * valid while routines start or stop others.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace wg {

namespace detail {
namespace {
// Size classes of 64 bytes up to 2 KiB; frames are reused, never returned to the system. An
// empty class is refilled with a batch at once, so a new high of routines running side by side
// (more jellies wobbling than ever before) rarely reaches the heap in the middle of a turn.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kBatch = 32;
struct FreeNode {
    FreeNode* next;
};
// One list of free blocks per class, with no locking, so frames must be allocated and freed on one
// thread.
std::array<FreeNode*, kClasses> g_free{};
} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    // Rounds up to whole classes: 200 bytes gives class 4, blocks of 256 bytes from g_free[3].
    // 2049 bytes gives 33, past the last class, and goes to the heap.
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    if (!g_free[cls - 1]) {
        // The blocks are slices of one allocation, so a single block must never be passed to
        // operator delete.
        auto* batch = static_cast<std::byte*>(::operator new(cls * kClass * kBatch));
        for (std::size_t i = 0; i < kBatch; ++i) {
            auto* node = reinterpret_cast<FreeNode*>(batch + i * cls * kClass);
            node->next = g_free[cls - 1];
            g_free[cls - 1] = node;
        }
    }
    FreeNode* node = g_free[cls - 1];
    g_free[cls - 1] = node->next;
    return node;
}

void FreeRoutineFrame(void* p, std::size_t size) noexcept {
    // size must be the one given at allocation, or the block would join the wrong list.
    const std::size_t cls = (size + kClass - 1) / kClass;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    node->next = g_free[cls - 1];
    g_free[cls - 1] = node;
}

int64_t CurrentFrame() {
    World* w = World::Current();
    return w ? w->Time().frameCount : 0;
}

float FrameSeconds(TimeClock clock) {
    World* w = World::Current();
    if (!w) return 0.0f;
    return clock == TimeClock::Scaled ? w->Time().deltaTime : w->Time().unscaledDeltaTime;
}
} // namespace detail

void Routine::promise_type::unhandled_exception() {
    // The coroutine then reaches its final suspend point, so Resume sees it as done and destroys
    // it.
    Log::Error("A routine threw an exception; it was stopped.");
    wait = WaitKind::None;
}

RoutineScheduler::~RoutineScheduler() { StopAllEverywhere(); }

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    // Binary search relies on _entries being sorted by id: ids only rise, Start appends, and
    // Compact keeps the order. The returned pointer is good only until the vector changes.
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return (it != _entries.end() && it->id == id && it->handle) ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const uint64_t id = _nextId++;
    if (owner) owner->_startedRoutine = true;
    // The entry must exist before the first step runs, because that step may look up or stop its
    // own routine.
    _entries.push_back({id, h, owner, false, false, detail::CurrentFrame()});
    Resume(_entries.size() - 1);
    // A routine that finished within its first step yields a null handle.
    return Find(id) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(size_t index) {
    const uint64_t id = _entries[index].id;
    Routine::Handle h = _entries[index].handle;
    _entries[index].running = true;
    _entries[index].frame = detail::CurrentFrame();
    h.promise().wait = Routine::WaitKind::None;
    // Steps nest when a routine starts another, and a nonzero depth holds Compact back.
    ++_depth;
    h.resume();
    --_depth;
    // The vector may have grown during the step: look the entry up again.
    Entry* e = Find(id);
    if (!e) return;
    e->running = false;
    // The coroutine is suspended here, so destroying it is allowed.
    if (h.done() || e->stopRequested || h.promise().wait == Routine::WaitKind::None) {
        h.destroy();
        e->handle = nullptr;
    }
    if (_depth == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e) return;
    if (e->running) {
        // A coroutine must not be destroyed while it executes, so this only leaves a request; its
        // code runs on until it next suspends.
        e->stopRequested = true;
        return;
    }
    e->handle.destroy();
    e->handle = nullptr;
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : _entries) {
        // A null owner matches the routines started without one.
        if (!e.handle || e.owner != owner) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            e.handle.destroy();
            e.handle = nullptr;
        }
    }
}

void RoutineScheduler::StopAllEverywhere() {
    for (auto& e : _entries) {
        if (!e.handle) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            e.handle.destroy();
            e.handle = nullptr;
        }
    }
    if (_depth == 0) Compact();
}

void RoutineScheduler::Step(float scaledDt, float unscaledDt) {
    // Routines started during this pass have higher ids and already ran their first step, so the
    // loop ends before them.
    const uint64_t lastId = _nextId - 1;
    const int64_t frame = detail::CurrentFrame();
    ++_depth;
    for (size_t i = 0; i < _entries.size() && _entries[i].id <= lastId; ++i) {
        Entry& e = _entries[i];
        // An entry already run this frame is skipped; BeginWait has subtracted this frame's time,
        // which would otherwise count twice.
        if (!e.handle || e.stopRequested || e.frame == frame) continue;
        auto& p = e.handle.promise();
        bool resume = false;
        switch (p.wait) {
        case Routine::WaitKind::Frame: resume = true; break;
        case Routine::WaitKind::Seconds:
            // The test precedes the subtraction. A 0.5 s wait with 0.2 s frames begins at 0.3,
            // drops to 0.1 and then -0.1 on the next two frames, and resumes on the third.
            if (p.remaining < 0.0f) resume = true;
            else p.remaining -= p.clock == TimeClock::Scaled ? scaledDt : unscaledDt;
            break;
        case Routine::WaitKind::Until: resume = !p.condition || p.condition(); break;
        case Routine::WaitKind::None: resume = true; break;
        }
        // Resume may grow the vector, so it takes the index, and e must not be used afterwards.
        if (resume) Resume(i);
    }
    // Depth must drop first, or Compact would return without erasing.
    --_depth;
    Compact();
}

void RoutineScheduler::Compact() {
    if (_depth != 0) return;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.handle; }),
                   _entries.end());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    // A routine asked to stop counts as not running, even while its last step is still executing.
    return e && !e->stopRequested;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const Entry& e) { return e.handle && !e.stopRequested; }));
}

size_t RoutineScheduler::CountOwnedBy(const Behaviour* owner) const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [owner](const Entry& e) {
        return e.handle && !e.stopRequested && e.owner == owner;
    }));
}

} // namespace wg
