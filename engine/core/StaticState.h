#pragma once
// Process-wide state (catalog subscribers, singleton slots, caches) registers a reset here, so a
// test can put the process back to its start-up state between cases.
#include <string>

#include "engine/core/InplaceFunction.h"

namespace wg::StaticState {

// Resets and checks are small captureless or pointer-capturing lambdas, held in place.
using ResetFn = InplaceFunction<void()>;
using LeakCheckFn = InplaceFunction<std::string()>;

void RegisterReset(std::string name, ResetFn reset);
// Runs every registered reset, in registration order.
void ResetAll();

// A leak check describes what should be empty between tests (for instance the subscribers still on
// a catalog event); it returns an empty text when all is clean.
void RegisterLeakCheck(std::string name, LeakCheckFn check);
// Every non-empty report, one per line.
std::string CollectLeaks();

} // namespace wg::StaticState
