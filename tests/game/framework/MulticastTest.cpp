/*
 * Drives Multicast with listeners that append their name and the raised value to one shared log,
 * so a test can compare the exact order of calls. The fixture subscribes A, B and C before each
 * test and leaves D for tests that change the list during a raise. Further tests cover removal,
 * allocation and a destroyed receiver.
 */
#include "game/framework/Multicast.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using Calls = std::vector<std::string>;

struct Listener {
    std::string name;
    Calls* calls = nullptr;
    std::function<void()> action;
    // Negative means unlimited, zero means spent, and a positive count drops by one per run.
    int actionBudget = -1;

    void OnValue(int value) {
        calls->push_back(name + std::to_string(value));
        if (!action || actionBudget == 0) return;
        // Spent before the action runs, because the action may raise again and re-enter this
        // method. With a budget of 1, B1 leaves 0, so the nested B9 stops at the guard above.
        if (actionBudget > 0) --actionBudget;
        action();
    }
};

using IntMulticast = Multicast<int>;

IntMulticast::Handler HandlerOf(Listener& l) { return IntMulticast::Handler::Bind<&Listener::OnValue>(&l); }

class MulticastTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // Room for the whole log, so that pushes do not count as allocations in
        // SteadyRaisesAllocateNothing.
        calls.reserve(64);
        callback += HandlerOf(a);
        callback += HandlerOf(b);
        callback += HandlerOf(c);
    }

    Calls Invoke(int value) {
        calls.clear();
        callback.Invoke(value);
        return calls;
    }

    Calls calls;
    IntMulticast callback;
    Listener a{"A", &calls, {}};
    Listener b{"B", &calls, {}};
    Listener c{"C", &calls, {}};
    Listener d{"D", &calls, {}};
};

TEST_F(MulticastTest, RunsOldestFirstWithTheArguments) {
    EXPECT_EQ(Invoke(1), (Calls{"A1", "B1", "C1"}));
}

TEST_F(MulticastTest, RaiseRunsTheListAsItWasWhenItBegan) {
    // A removes C (not yet run) and adds D: this raise still runs C and not D.
    a.actionBudget = 1;
    a.action = [this] {
        callback -= HandlerOf(c);
        callback += HandlerOf(d);
    };
    EXPECT_EQ(Invoke(1), (Calls{"A1", "B1", "C1"}));
    EXPECT_EQ(Invoke(2), (Calls{"A2", "B2", "D2"}));
}

TEST_F(MulticastTest, NestedRaisesEachUseTheirOwnSnapshot) {
    b.actionBudget = 1;
    b.action = [this] {
        callback += HandlerOf(d);
        callback.Invoke(9);
    };
    // The inner raise starts after D was added and includes it; the outer one then resumes with C
    // alone.
    EXPECT_EQ(Invoke(1), (Calls{"A1", "B1", "A9", "B9", "C9", "D9", "C1"}));
}

TEST_F(MulticastTest, UnsubscribeRemovesOneEntryWithAFreshDelegate) {
    callback += HandlerOf(a); // duplicates are allowed and run per entry
    EXPECT_EQ(Invoke(1), (Calls{"A1", "B1", "C1", "A1"}));
    // Of the two A entries the later one goes: A, B, C, A becomes A, B, C, which is why A2 still
    // precedes C2.
    callback.Unsubscribe<&Listener::OnValue>(&a);
    callback -= HandlerOf(b);
    callback -= HandlerOf(d); // unknown: ignored
    EXPECT_EQ(Invoke(2), (Calls{"A2", "C2"}));
    EXPECT_EQ(callback.SubscriberCount(), 2);
}

TEST_F(MulticastTest, SteadyRaisesAllocateNothing) {
    b.action = [this] {
        // Each nested raise adds A and B before asking again: the size is 2, 4, 6, then 8, which
        // stops it. The four pending C calls bring it to 12.
        if (calls.size() < 8) callback.Invoke(7);
    };
    Invoke(1); // the snapshot buffer grows once
    test::AllocationScope scope;
    for (int i = 0; i < 100; ++i) {
        calls.clear();
        callback.Invoke(1);
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(calls.size(), 12u) << "four raises, nested, of three subscribers";
}

class GoalWatcher : public Behaviour {
    WG_COMPONENT(GoalWatcher)
    int seen = 0;
    void OnValue(int) { ++seen; }
};

TEST_F(MulticastTest, DestroyedReceiverIsDroppedWithoutACall) {
    GameObject& object = world().CreateObject("Watcher");
    auto& watcher = object.AddComponent<GoalWatcher>();
    callback.Subscribe<&GoalWatcher::OnValue>(&watcher);
    callback.Invoke(1);
    EXPECT_EQ(watcher.seen, 1);
    world().Destroy(object);
    Step();
    EXPECT_EQ(Invoke(2), (Calls{"A2", "B2", "C2"})); // under ASan a call into the freed watcher fails here
    EXPECT_EQ(callback.SubscriberCount(), 3);
    // The dead entry is reported once and removed.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

} // namespace
} // namespace wg
