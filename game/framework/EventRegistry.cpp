#include "game/framework/EventRegistry.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "game/framework/IEvent.h"

namespace wg {
namespace {
std::vector<IEvent*>& Events() {
    // Catalog entries are built during static initialisation, so the list and the registration of
    // its checks must exist before the first of them, whichever file that is in.
    static std::vector<IEvent*> events = [] {
        StaticState::RegisterReset("EventRegistry", [] { EventRegistry::ClearAllSubscribers(); });
        StaticState::RegisterLeakCheck("EventRegistry", [] { return EventRegistry::DescribeLeftSubscribers(); });
        return std::vector<IEvent*>{};
    }();
    return events;
}
} // namespace

void EventRegistry::Add(IEvent* event) { Events().push_back(event); }

void EventRegistry::Remove(IEvent* event) {
    auto& events = Events();
    const auto it = std::find(events.begin(), events.end(), event);
    if (it != events.end()) events.erase(it);
}

const std::vector<IEvent*>& EventRegistry::All() { return Events(); }

std::string EventRegistry::DescribeLeftSubscribers() {
    std::string report;
    for (const IEvent* event : Events()) {
        const int count = event->SubscriberCount();
        if (count == 0) continue;
        if (!report.empty()) report += '\n';
        report += TextFormat::Concat(event->Name(), ": ", TextFormat::ToText(count), " subscriber(s) left");
    }
    return report;
}

void EventRegistry::ClearAllSubscribers() {
    for (IEvent* event : Events()) event->ClearSubscribers();
}

} // namespace wg
