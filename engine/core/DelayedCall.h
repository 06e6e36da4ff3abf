#pragma once
// A delayed call is a routine owned by a behaviour: its first check happens inside this call
// (below zero: run now), later ones once per frame in the routines slot. So a negative delay runs
// at once, a delay of 0 on the next frame, and a time scale of 0 freezes scaled calls.
#include "engine/core/Behaviour.h"
#include "engine/core/InplaceFunction.h"

namespace wg {

// Held in place: a delayed call never reaches the heap for its action.
using DelayedAction = InplaceFunction<void(), 64>;

RoutineHandle DelayCall(Behaviour& owner, float delay, DelayedAction action, TimeClock clock = TimeClock::Scaled);

} // namespace wg
