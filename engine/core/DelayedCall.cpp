/*
 * Runs an action once after a wait in scaled or real time, as a routine started on the owning
 * behaviour.
 */
#include "engine/core/DelayedCall.h"

namespace wg {
namespace {
// Parameters are taken by value so that the coroutine frame keeps its own copies across the wait.
Routine RunAfter(float delay, TimeClock clock, DelayedAction action) {
    if (clock == TimeClock::Scaled) co_await WaitForSeconds{delay};
    else co_await WaitForSecondsRealtime{delay};
    if (action) action();
}
} // namespace

RoutineHandle DelayCall(Behaviour& owner, float delay, DelayedAction action, TimeClock clock) {
    return owner.StartRoutine(RunAfter(delay, clock, std::move(action)));
}

} // namespace wg
