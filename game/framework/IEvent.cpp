/*
 * Ties an event's lifetime to its place in the registry and logs two kinds of subscriber mistake
 * as errors.
 */
#include "game/framework/IEvent.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/framework/EventRegistry.h"

namespace wg {

// The registry stores this bare pointer, so the destructor has to take it out again.
IEvent::IEvent(std::string name) : _name(std::move(name)) { EventRegistry::Add(this); }

IEvent::~IEvent() { EventRegistry::Remove(this); }

void IEvent::ThrowSubscribeException() const {
    Log::Error(TextFormat::Concat("Event duplicate subscription detected: ", _name));
}

void IEvent::ReportDroppedSubscribers(int count) const {
    Log::Error(TextFormat::Concat("Event ", _name, ": dropped ", TextFormat::ToText(count),
                                  " subscriber(s) whose object was destroyed without unsubscribing"));
}

} // namespace wg
