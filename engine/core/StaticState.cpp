#include "engine/core/StaticState.h"

#include <utility>
#include <vector>

namespace wg::StaticState {
namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void RegisterReset(std::string name, std::function<void()> reset) {
    for (auto& e : Entries())
        if (e.name == name) {
            e.reset = std::move(reset);
            return;
        }
    Entries().push_back({std::move(name), std::move(reset)});
}

void ResetAll() {
    for (auto& e : Entries()) e.reset();
}

} // namespace wg::StaticState
