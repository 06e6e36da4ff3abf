#pragma once
// A delayed call is a routine owned by a behaviour: its first check happens inside this call
// (below zero: run now), later ones once per frame in the routines slot. So a negative delay runs
// at once, a delay of 0 on the next frame, and a time scale of 0 freezes scaled calls.
#include <functional>

#include "engine/core/Behaviour.h"

namespace wg {

RoutineHandle DelayCall(Behaviour& owner, float delay, std::function<void()> action,
                        TimeClock clock = TimeClock::Scaled);

} // namespace wg
