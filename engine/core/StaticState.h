#pragma once
// Process-wide state (catalog subscribers, singleton slots, caches) registers a reset here, so a
// test can put the process back to its start-up state between cases.
#include <functional>
#include <string>

namespace wg::StaticState {

void RegisterReset(std::string name, std::function<void()> reset);
// Runs every registered reset, in registration order.
void ResetAll();

} // namespace wg::StaticState
