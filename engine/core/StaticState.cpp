/*
 * Keeps two process-wide lists of named callbacks, one that resets state and one that reports
 * leaks. Registering a name again replaces its callback in place, so it keeps its turn in the
 * order and runs once per pass.
 */
#include "engine/core/StaticState.h"

#include <utility>
#include <vector>

namespace wg::StaticState {
namespace {
struct Entry {
    std::string name;
    ResetFn reset;
};
// Built on the first call, so another file's static initializer can register before main without
// depending on initialization order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void RegisterReset(std::string name, ResetFn reset) {
    for (auto& e : Entries())
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    Entries().push_back({std::move(name), std::move(reset)});
}

void ResetAll() {
    // A reset must not register a new name: growing the vector would invalidate this loop.
    for (auto& e : Entries()) e.reset();
}

namespace {
struct Check {
    std::string name;
    LeakCheckFn check;
};
std::vector<Check>& Checks() {
    static std::vector<Check> checks;
    return checks;
}
} // namespace

void RegisterLeakCheck(std::string name, LeakCheckFn check) {
    for (auto& c : Checks())
        if (c.name == name) {
            c.check = std::move(check);
            return;
        }
    Checks().push_back({std::move(name), std::move(check)});
}

std::string CollectLeaks() {
    std::string out;
    for (auto& c : Checks()) {
        std::string report = c.check();
        if (report.empty()) continue;
        out += report;
        out += '\n';
    }
    return out;
}

} // namespace wg::StaticState
