/*
 * Tests the event type: the order of calls, changes made while a raise is running, duplicates,
 * removal by identity, log lines, destroyed receivers and allocations. The fixture holds one event
 * and four named listeners that write their names into a shared list, so a raise can be compared
 * as a sequence. A listener can also run an action inside its handler, which is how subscriptions
 * change and raises nest in the middle of a raise. Subscribers hold plain addresses of local
 * objects, so the tests take their entries out before those objects die.
 */
#include "game/framework/Event.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/framework/CorvakLogManager.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using Calls = std::vector<std::string>;

struct Listener {
    std::string name;
    Calls* calls = nullptr;
    std::function<void()> action; // runs inside the handler, after the call is recorded
    int actionBudget = -1;        // how many more times the action runs; negative: always

    void OnRaised() {
        calls->push_back(name);
        if (!action || actionBudget == 0) return;
        // The budget drops before the action runs, because the action may raise the event again
        // and re-enter this handler; lowered afterwards, it would not stop the recursion.
        if (actionBudget > 0) --actionBudget;
        action();
    }
    void OnOther() { calls->push_back(name + "-other"); }
};

// Builds a new delegate each time. Removal still works, since equality depends on the receiver and
// the method.
Delegate<void()> HandlerOf(Listener& listener) { return Delegate<void()>::Bind<&Listener::OnRaised>(&listener); }

class EventTest : public test::GameWorldTest {
public:
    // Clears the list only for the outermost raise. A nested event.Call() appends to the same
    // list, so the result shows how the two raises interleave.
    Calls Raise() {
        calls.clear();
        event.Call();
        return calls;
    }

    Calls calls;
    // Counts the runs of an action that has to do something different the second time.
    int step = 0;
    Event<> event{"TestEvent"};
    Listener a{"A", &calls, {}};
    Listener b{"B", &calls, {}};
    Listener c{"C", &calls, {}};
    Listener d{"D", &calls, {}};
};

TEST_F(EventTest, RunsNewestSubscriberFirst) {
    event += HandlerOf(a);
    event += HandlerOf(b);
    event += HandlerOf(c);
    EXPECT_EQ(Raise(), (Calls{"C", "B", "A"}));
    EXPECT_EQ(event.SubscriberCount(), 3);
    event -= HandlerOf(a);
    event -= HandlerOf(b);
    event -= HandlerOf(c);
    EXPECT_EQ(event.SubscriberCount(), 0);
}

TEST_F(EventTest, RaiseWithoutSubscribersOnlyLogs) {
    CorvakLogManager::SetShownTypes({CorvakLogType::Events});
    EXPECT_EQ(Raise(), Calls{});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "[Events] TestEvent invoked.");
}

// Changes made from inside a handler, with A, B, C subscribed in that order.
struct DuringRaiseCase {
    const char* name;
    std::function<void(EventTest&, Event<>&, Listener&, Listener&, Listener&, Listener&)> arrange;
    Calls firstRaise;
    Calls secondRaise;
};

class EventDuringRaiseTest : public EventTest, public ::testing::WithParamInterface<DuringRaiseCase> {};

// The first raise runs with the arranged actions. They are then dropped, so the second raise shows
// only what the subscriber list has become.
TEST_P(EventDuringRaiseTest, KeepsEachEntryToOneCallPerRaise) {
    event += HandlerOf(a);
    event += HandlerOf(b);
    event += HandlerOf(c);
    GetParam().arrange(*this, event, a, b, c, d);
    EXPECT_EQ(Raise(), GetParam().firstRaise);
    for (Listener* l : {&a, &b, &c, &d}) l->action = nullptr;
    EXPECT_EQ(Raise(), GetParam().secondRaise);
    event.ClearSubscribers();
}

const DuringRaiseCase kDuringRaiseCases[] = {
    {"SelfRemoval",
     [](EventTest&, Event<>& e, Listener&, Listener& b, Listener&, Listener&) {
         // Removing the running entry must not make the raise skip A, the next in line.
         b.action = [&e, &b] { e -= HandlerOf(b); };
     },
     {"C", "B", "A"},
     {"C", "A"}},
    {"RemovalOfOneNotYetReached",
     [](EventTest&, Event<>& e, Listener& a, Listener&, Listener& c, Listener&) {
         // C runs first, so A is removed before its turn and must not be called any more.
         c.action = [&e, &a] { e -= HandlerOf(a); };
     },
     {"C", "B"},
     {"C", "B"}},
    {"RemovalOfOneAlreadyRun",
     [](EventTest&, Event<>& e, Listener&, Listener& b, Listener& c, Listener&) {
         // C has already run, so the current raise is unchanged and only the next one lacks it.
         b.action = [&e, &c] { e -= HandlerOf(c); };
     },
     {"C", "B", "A"},
     {"B", "A"}},
    {"AdditionWaitsForTheNextRaise",
     [](EventTest&, Event<>& e, Listener&, Listener&, Listener& c, Listener& d) {
         // D would be the newest entry, yet a raise calls only what was subscribed when it began.
         c.action = [&e, &d] { e += HandlerOf(d); };
     },
     {"C", "B", "A"},
     {"D", "C", "B", "A"}},
    {"ResubscribedSelfRunsOnce",
     [](EventTest&, Event<>& e, Listener&, Listener& b, Listener&, Listener&) {
         // The new entry counts as an addition and waits for the next raise, where B is now the
         // newest and runs first.
         b.action = [&e, &b] {
             e -= HandlerOf(b);
             e += HandlerOf(b);
         };
     },
     {"C", "B", "A"},
     {"B", "C", "A"}},
    {"NestedRaise",
     [](EventTest&, Event<>& e, Listener&, Listener& b, Listener&, Listener&) {
         // The outer raise calls C and B, then B raises again: C, B and A run inside with the
         // budget at 0, and the outer raise ends with its own A.
         b.actionBudget = 1;
         b.action = [&e] { e.Call(); };
     },
     {"C", "B", "C", "B", "A", "A"},
     {"C", "B", "A"}},
    {"RemovalInsideNestedRaise",
     [](EventTest& t, Event<>& e, Listener& a, Listener& b, Listener&, Listener&) {
         // The inner raise removes A; the outer raise must not reach it either.
         b.actionBudget = 2;
         b.action = [&t, &e, &a] {
             // The first run of B starts the inner raise. The second, inside it, removes A, so
             // both raises end without it.
             if (t.step++ == 0) e.Call();
             else e -= HandlerOf(a);
         };
     },
     {"C", "B", "C", "B"},
     {"C", "B"}},
    {"ClearDuringRaise",
     [](EventTest&, Event<>& e, Listener&, Listener&, Listener& c, Listener&) {
         // Clearing stops the current raise as well: B and A are still waiting and are not called.
         c.action = [&e] { e.ClearSubscribers(); };
     },
     {"C"},
     {}},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EventDuringRaiseTest, ::testing::ValuesIn(kDuringRaiseCases),
                         [](const ::testing::TestParamInfo<DuringRaiseCase>& p) { return std::string(p.param.name); });

TEST_F(EventTest, DuplicateIsReportedOnceAndRunsPerEntry) {
    event += HandlerOf(a);
    // The second entry is reported as an error but still added, so the handler runs twice for each
    // raise.
    event += HandlerOf(a);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Event duplicate subscription detected: TestEvent"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Raise(), (Calls{"A", "A"}));

    // Each removal takes out one entry, not all equal ones.
    event -= HandlerOf(a);
    EXPECT_EQ(event.SubscriberCount(), 1);
    EXPECT_EQ(Raise(), Calls{"A"});
    event -= HandlerOf(a);
    EXPECT_EQ(Raise(), Calls{});
}

TEST_F(EventTest, FreshDelegateForTheSamePairUnsubscribes) {
    event += HandlerOf(a);
    event += Delegate<void()>::Bind<&Listener::OnOther>(&a); // same receiver, other method
    event += HandlerOf(b);                                    // same method, other receiver

    event.Unsubscribe<&Listener::OnRaised>(&a);
    // Only the pair of this receiver and this method is gone; the two entries that share half of
    // it stay, newest first.
    EXPECT_EQ(Raise(), (Calls{"B", "A-other"}));
    event -= Bind<&Listener::OnOther>(&a);
    event -= Delegate<void()>::Bind<&Listener::OnRaised>(&b);
    EXPECT_EQ(event.SubscriberCount(), 0);
}

TEST_F(EventTest, UnsubscribingAnUnknownHandlerIsSilent) {
    event += HandlerOf(a);
    event -= HandlerOf(b);
    // Removing an unbound delegate is accepted too and leaves the count alone.
    event -= Delegate<void()>{};
    EXPECT_EQ(event.SubscriberCount(), 1);
    EXPECT_TRUE(log.Lines().empty());
    event -= HandlerOf(a);
}

int g_hits = 0;
void Hit() { ++g_hits; }

TEST_F(EventTest, FreeFunctionsSubscribeByIdentity) {
    // The counter is a global, so it starts from zero here.
    g_hits = 0;
    event.Subscribe<&Hit>();
    event.Call();
    EXPECT_EQ(g_hits, 1);
    event -= Delegate<void()>::Bind<&Hit>();
    event.Call();
    EXPECT_EQ(g_hits, 1);
}

TEST_F(EventTest, LogLinesCarryTheArgumentsInTheirTextForm) {
    Event<float> one{"One"};
    Event<glm::vec3, int> two{"Two"};
    Event<glm::vec3, glm::vec3, int> three{"Three"};
    Event<std::function<void()>> action{"Action"};

    one.Call(1.5f); // not shown by default
    EXPECT_TRUE(log.Lines().empty());

    CorvakLogManager::SetShownTypes({CorvakLogType::Events});
    event.Call();
    // A float prints in short form, while vector parts are rounded to two decimals: 1.234 gives
    // 1.23 and 5.678 gives 5.68. None of these events has a subscriber, so the line is written
    // regardless.
    one.Call(0.1f);
    two.Call({1.0f, 2.5f, -3.0f}, 4);
    three.Call({0.0f, 0.0f, 0.0f}, {1.234f, 5.678f, 9.0f}, 12);
    action.Call([] {});

    const std::vector<std::string> expected = {
        "[Events] TestEvent invoked.",
        "[Events] One with parameter 0.1 invoked.",
        "[Events] Two with parameter1 (1.00, 2.50, -3.00), parameter2 4 invoked.",
        "[Events] Three with parameter1 (0.00, 0.00, 0.00), parameter2 (1.23, 5.68, 9.00),  parameter3 12 invoked.",
        "[Events] Action with parameter callback invoked.",
    };
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
    }
}

struct Sink {
    glm::vec3 from{}, to{};
    int count = 0;
    // The first vector is taken by reference and the second by value: a handler's parameters need
    // not be spelled like the event's own types.
    void OnThree(const glm::vec3& f, glm::vec3 t, int n) {
        from = f;
        to = t;
        count = n;
    }
};

TEST_F(EventTest, PassesArgumentsToHandlers) {
    Sink sink;
    Event<glm::vec3, glm::vec3, int> three{"Three"};
    three.Subscribe<&Sink::OnThree>(&sink);
    three.Call({1, 2, 3}, {4, 5, 6}, 7);
    EXPECT_EQ(sink.from, glm::vec3(1, 2, 3));
    EXPECT_EQ(sink.to, glm::vec3(4, 5, 6));
    EXPECT_EQ(sink.count, 7);
    three.Unsubscribe<&Sink::OnThree>(&sink);
}

// Subscribes when enabled and "forgets" to unsubscribe.
class ForgetfulListener : public Behaviour {
    WG_COMPONENT(ForgetfulListener)
    Event<>* event = nullptr;
    int* calls = nullptr;
    void OnRaised() { ++*calls; }

protected:
    // Runs as the object becomes active, so event must be set by then or this dereferences null.
    void OnEnable() override { event->Subscribe<&ForgetfulListener::OnRaised>(this); }
};

TEST_F(EventTest, DestroyedReceiverIsSkippedAndDropped) {
    int listenerCalls = 0;
    event += HandlerOf(a);
    GameObject& object = world().CreateObject("Listener");
    // Kept inactive while the component is added and its pointers are filled in.
    object.SetActive(false);
    auto& listener = object.AddComponent<ForgetfulListener>();
    listener.event = &event;
    listener.calls = &listenerCalls;
    object.SetActive(true);
    EXPECT_EQ(event.SubscriberCount(), 2);
    event.Call();
    EXPECT_EQ(listenerCalls, 1);

    world().Destroy(object);
    // The step completes the destruction; the log is then cleared, so that only errors from the
    // raise are counted.
    Step();
    log.Clear();
    EXPECT_EQ(Raise(), Calls{"A"}); // under ASan a call into the freed listener would fail here
    EXPECT_EQ(listenerCalls, 1);
    EXPECT_EQ(event.SubscriberCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "TestEvent"), 1u);

    // The dead entry was dropped by the raise before, so the error is not repeated and the count
    // stays at 1.
    EXPECT_EQ(Raise(), Calls{"A"});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    event -= HandlerOf(a);
}

struct Counter {
    int n = 0;
    void OnRaised() { ++n; }
    void OnMoved(glm::vec3, int count) { n += count; }
};

TEST_F(EventTest, RaisingAllocatesNothing) {
    Counter counters[3];
    Event<glm::vec3, int> moved{"Moved"};
    for (Counter& counter : counters) {
        event.Subscribe<&Counter::OnRaised>(&counter);
        moved.Subscribe<&Counter::OnMoved>(&counter);
    }
    // A nested raise and a removal during a raise exercise the marking and sweeping.
    bool nested = false;
    // The flag lets only the outer run of A raise again. B is removed after the nested raise,
    // while the outer one is still going.
    a.action = [&] {
        if (nested) return;
        nested = true;
        event.Call();
        event -= HandlerOf(b);
    };
    event += HandlerOf(b);
    event += HandlerOf(a);
    // A warm-up raise, outside the measured part, that lets the event grow any storage it needs.
    // It adds 2 to each counter, one from the outer and one from the nested raise.
    event.Call();
    event += HandlerOf(b);

    // Each frame records B, A, B, A, so 64 places are plenty and push_back does not allocate.
    calls.reserve(64);
    test::AllocationScope scope;
    for (int frame = 0; frame < 100; ++frame) {
        // Without this reset only the first frame would nest and remove.
        nested = false;
        calls.clear();
        event.Call();
        event += HandlerOf(b); // put back what the raise removed: capacity is already there
        moved.Call({1, 2, 3}, 2);
    }
    // Read before the subscribers are cleared, so the clean-up does not count.
    EXPECT_EQ(scope.Count(), 0u);
    // The warm-up gives 2. Each of the 100 frames adds 2 from the outer and nested raise and 2
    // from the count passed to moved, which makes 402.
    EXPECT_EQ(counters[0].n, 2 + 100 * (2 + 2));
    event.ClearSubscribers();
    moved.ClearSubscribers();
}

} // namespace
} // namespace wg
