#pragma once
// A named, process-wide event. Raising runs the subscribers from the most recently subscribed to
// the first, synchronously.
//
//   GameEvents::GameStarted += Delegate<void()>::Bind<&Foo::OnGameStarted>(this);
//   GameEvents::GameStarted.Subscribe<&Foo::OnGameStarted>(this);     // the same, shorter
//   GameEvents::GameStarted -= Delegate<void()>::Bind<&Foo::OnGameStarted>(this);
//   GlobalEvents::RequestCoinsUpdateToActual.Call(120.0f);
//
// During a raise: a subscriber removed before it is reached is skipped; one added is not called
// until the next raise; nested raises of the same event are fine. Removed entries are only marked
// while any raise runs and swept when the outermost one ends, so raising never allocates (the log
// line is built only when the Events log category is shown). A receiver whose scene object was
// destroyed without unsubscribing is skipped and dropped, with an error naming the event.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TextFormat.h"
#include "game/framework/CorvakLogManager.h"
#include "game/framework/Delegate.h"
#include "game/framework/IEvent.h"

namespace wg {

template <class... Args>
class Event final : public IEvent {
    static_assert(sizeof...(Args) <= 3, "events carry at most three parameters");

public:
    using Handler = Delegate<void(Args...)>;

    explicit Event(const char* name) : IEvent(name) {}

    Event& operator+=(const Handler& handler) { return Subscribe(handler); }
    Event& operator-=(const Handler& handler) { return Unsubscribe(handler); }

    // A duplicate is reported and still appended: it then runs once per entry.
    Event& Subscribe(const Handler& handler) {
        Add(handler);
        return *this;
    }

    template <auto Method, class C>
    Event& Subscribe(C* receiver) {
        return Subscribe(Handler::template Bind<Method>(receiver));
    }

    template <auto Function>
    Event& Subscribe() {
        return Subscribe(Handler::template Bind<Function>());
    }

    // Removes the earliest equal entry; an unknown handler is ignored.
    Event& Unsubscribe(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    template <auto Method, class C>
    Event& Unsubscribe(C* receiver) {
        return Unsubscribe(Handler::template Bind<Method>(receiver));
    }

    template <auto Function>
    Event& Unsubscribe() {
        return Unsubscribe(Handler::template Bind<Function>());
    }

    void DoubleSubscriptionCheck(const Handler& handler) const {
        if (Contains(handler)) ThrowSubscribeException();
    }

    bool IsSubscribed(const Handler& handler) const { return Contains(handler); }

    void Call(const Args&... args) {
        if (CorvakLogManager::IsShown(CorvakLogType::Events)) CorvakLogManager::Log(CorvakLogType::Events, LogLine(args...));
        Raise([&](const DelegateBase& handler) { Handler{handler}(args...); });
    }

    // The text handed to the log when the event is raised.
    std::string LogLine(const Args&... args) const {
        if constexpr (sizeof...(Args) == 0) {
            return TextFormat::Concat(Name(), " invoked.");
        } else {
            const std::string texts[] = {TextFormat::ToText(args)...};
            if constexpr (sizeof...(Args) == 1)
                return TextFormat::Concat(Name(), " with parameter ", texts[0], " invoked.");
            else if constexpr (sizeof...(Args) == 2)
                return TextFormat::Concat(Name(), " with parameter1 ", texts[0], ", parameter2 ", texts[1],
                                          " invoked.");
            else
                return TextFormat::Concat(Name(), " with parameter1 ", texts[0], ", parameter2 ", texts[1],
                                          ",  parameter3 ", texts[2], " invoked.");
        }
    }
};

} // namespace wg
