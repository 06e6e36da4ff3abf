#pragma once
// Routines: C++ coroutines that the frame loop resumes once per frame, in the routines slot.
//
//   Routine Blink(Foo* self) {
//       co_await WaitForSeconds{0.5f};   // scaled time
//       self->Hide();
//       co_await NextFrame{};
//   }
//   behaviour.StartRoutine(Blink(this));
//
// A routine runs its first step inside StartRoutine. A wait of t seconds is checked the way a
// delayed call is: first when the wait begins (below zero: go on at once; otherwise subtract the
// current frame's time), then once per frame. So a 0 s wait resumes on the next frame.
// Coroutine frames come from a size-class pool, so steady play does not touch the heap.
#include "engine/core/Coroutine.h"
#include <cstdint>

#include "engine/core/InplaceFunction.h"

namespace wg {

enum class TimeClock { Scaled, Unscaled };

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitUntil {
    InplaceFunction<bool()> condition;
};

struct RoutineHandle {
    uint64_t id = 0;
    bool IsNull() const { return id == 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size) noexcept;
float FrameSeconds(TimeClock clock);
int64_t CurrentFrame();
} // namespace detail

class Routine {
public:
    enum class WaitKind { None, Frame, Seconds, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        TimeClock clock = TimeClock::Scaled;
        float remaining = 0.0f;
        InplaceFunction<bool()> condition;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { detail::FreeRoutineFrame(p, size); }

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(coro::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame) {
            wait = WaitKind::Frame;
            return {false};
        }
        Awaiter await_transform(WaitForSeconds w) { return BeginWait(w.seconds, TimeClock::Scaled); }
        Awaiter await_transform(WaitForSecondsRealtime w) { return BeginWait(w.seconds, TimeClock::Unscaled); }
        Awaiter await_transform(WaitUntil w) {
            if (w.condition && w.condition()) return {true};
            wait = WaitKind::Until;
            condition = std::move(w.condition);
            return {false};
        }

    private:
        Awaiter BeginWait(float seconds, TimeClock c) {
            if (seconds < 0.0f) return {true};
            wait = WaitKind::Seconds;
            clock = c;
            remaining = seconds - detail::FrameSeconds(c);
            return {false};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = other._handle;
            other._handle = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle = nullptr;
};

} // namespace wg
