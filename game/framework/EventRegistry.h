#pragma once
// Every live event, so that a test can clear all subscribers and name the ones left behind. Events
// add and remove themselves; nobody else calls Add or Remove.
#include <string>
#include <vector>

namespace wg {

class IEvent;

class EventRegistry {
public:
    static void Add(IEvent* event);
    static void Remove(IEvent* event);
    // In construction order.
    static const std::vector<IEvent*>& All();
    // One line per event that still has subscribers: "GameStarted: 1 subscriber(s) left".
    static std::string DescribeLeftSubscribers();
    static void ClearAllSubscribers();
};

} // namespace wg
