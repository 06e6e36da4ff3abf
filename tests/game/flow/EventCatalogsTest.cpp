/*
 * Compares the hand-written event listings with what the event registry saw being built, and
 * checks how events log, leak, clear and carry a callback. The static asserts settle payload types
 * at compile time, and the tests then work on the global event objects themselves. Those objects
 * are shared by the whole program, so a test that subscribes a local object also drops that
 * subscription, by unsubscribing or by clearing the registry, before the object goes out of scope.
 */
#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/framework/CorvakLogManager.h"
#include "game/framework/EventRegistry.h"
#include "game/framework/Events.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// The listings hold plain IEvent pointers, which hide the payload type, so the tests below could
// not notice a changed parameter. These asserts stop the build instead.
static_assert(std::is_same_v<decltype(GlobalEvents::RequestCoinsUpdateToActual), Event<float>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestInGameCoinPickUpAnimation), Event<glm::vec3, int>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestCoinsPickUpAnimationFrom), Event<glm::vec3, int>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestCoinsPickUpAnimationFromTo),
                             Event<glm::vec3, glm::vec3, int>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestSplashTransitionToAction), Event<InplaceFunction<void()>>>);

// A view only: the span points at the catalog's own array, and the name doubles as map key and
// failure text.
struct Catalog {
    const char* name;
    std::span<IEvent* const> all;
};

// The catalogs are every event the game declares: nothing else is alive while these tests run.
std::vector<Catalog> Catalogs() {
    return {{"Events", Events::All()}, {"GameEvents", GameEvents::All()}, {"GlobalEvents", GlobalEvents::All()}};
}

// What the event's declaration can be named: a capital, then letters and digits.
bool IsIdentifier(std::string_view name) {
    // The empty check comes first because name[0] is read next. Plain range comparisons keep the
    // answer independent of the locale.
    if (name.empty() || name[0] < 'A' || name[0] > 'Z') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

class EventCatalogsTest : public test::GameWorldTest {};

// Each catalog's listing is written by hand beside its declarations; the registry learns of every
// event as it is built, which within one catalog is declaration order. So the listing must hold
// every built event exactly once, in the registry's order, each under a name of its own.
TEST_F(EventCatalogsTest, ListingsHoldEveryEventOnceInDeclarationOrderUnderItsOwnName) {
    // emplace reports false when the key is already there, so an event repeated within one catalog
    // or across two fails on its second appearance.
    std::map<const IEvent*, std::string> catalogOf;
    std::set<std::string> names;
    for (const Catalog& catalog : Catalogs())
        for (IEvent* event : catalog.all) {
            EXPECT_TRUE(catalogOf.emplace(event, catalog.name).second) << event->Name() << " is listed twice";
            EXPECT_TRUE(IsIdentifier(event->Name())) << '"' << event->Name() << '"';
            EXPECT_TRUE(names.emplace(event->Name()).second) << event->Name() << " names two events";
        }
    // Splits the registry's single sequence by catalog, keeping relative order: A1, B1, A2 becomes
    // A: A1, A2 and B: B1. Order between catalogs is therefore not tested.
    std::map<std::string, std::vector<IEvent*>> builtOrder;
    for (IEvent* event : EventRegistry::All()) {
        const auto it = catalogOf.find(event);
        if (it == catalogOf.end()) {
            ADD_FAILURE() << event->Name() << " is built but in no catalog's listing";
            continue;
        }
        builtOrder[it->second].push_back(event);
    }
    for (const Catalog& catalog : Catalogs()) {
        const std::vector<IEvent*> listed(catalog.all.begin(), catalog.all.end());
        // Compares pointers, so identity counts and not just names. A catalog with no built events
        // gets an empty vector from operator[], so anything it lists still shows up as a mismatch.
        EXPECT_EQ(builtOrder[catalog.name], listed) << catalog.name << ": listed out of declaration order";
    }
}

TEST_F(EventCatalogsTest, RaisingLogsTheEntryName) {
    CorvakLogManager::SetShownTypes({CorvakLogType::Events});
    GameEvents::GameSucceed.Call();
    GlobalEvents::RequestCoinsUpdateToActual.Call(120.0f);
    GlobalEvents::RequestCoinsPickUpAnimationFrom.Call({0.5f, 0.0f, -1.25f}, 5);
    // An assert, not an expect, because the lines below index into the log.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "[Events] GameSucceed invoked.");
    EXPECT_EQ(log.Lines()[1].text, "[Events] RequestCoinsUpdateToActual with parameter 120 invoked.");
    EXPECT_EQ(log.Lines()[2].text,
              "[Events] RequestCoinsPickUpAnimationFrom with parameter1 (0.50, 0.00, -1.25), parameter2 5 invoked.");
}

struct Starter {
    int started = 0;
    void OnGameStarted() { ++started; }
};

TEST_F(EventCatalogsTest, LeakCheckNamesAnEventWithSubscribersLeft) {
    Starter starter;
    GameEvents::GameStarted += Delegate<void()>::Bind<&Starter::OnGameStarted>(&starter);
    const std::string leaks = StaticState::CollectLeaks();
    EXPECT_NE(leaks.find("GameStarted: 1 subscriber(s) left"), std::string::npos) << leaks;
    EXPECT_EQ(leaks.find("GameSucceed"), std::string::npos) << leaks;

    // Removal works with a freshly bound delegate: the same method and object are enough to match
    // the one added above.
    GameEvents::GameStarted -= Delegate<void()>::Bind<&Starter::OnGameStarted>(&starter);
    EXPECT_EQ(StaticState::CollectLeaks().find("GameStarted"), std::string::npos);
}

TEST_F(EventCatalogsTest, RegistryClearsEverySubscriber) {
    Starter starter;
    GameEvents::GameStarted.Subscribe<&Starter::OnGameStarted>(&starter);
    Events::OnUpdate.Subscribe<&Starter::OnGameStarted>(&starter);
    // The two subscriptions sit in different catalogs, so this shows that the clearing reaches
    // beyond one of them.
    EventRegistry::ClearAllSubscribers();
    EXPECT_EQ(GameEvents::GameStarted.SubscriberCount(), 0);
    EXPECT_EQ(Events::OnUpdate.SubscriberCount(), 0);
    GameEvents::GameStarted.Call();
    EXPECT_EQ(starter.started, 0);
}

struct Splash {
    InplaceFunction<void()> pending;
    // The action is copied because the argument built from the lambda in the test is a temporary
    // that ends with the Call statement, while pending is run later.
    void OnRequest(const InplaceFunction<void()>& action) { pending = action; }
};

TEST_F(EventCatalogsTest, SplashRequestCarriesARunnableCallback) {
    Splash splash;
    int ran = 0;
    GlobalEvents::RequestSplashTransitionToAction.Subscribe<&Splash::OnRequest>(&splash);
    GlobalEvents::RequestSplashTransitionToAction.Call([&ran] { ++ran; });
    ASSERT_TRUE(splash.pending);
    splash.pending();
    EXPECT_EQ(ran, 1);
    GlobalEvents::RequestSplashTransitionToAction.Unsubscribe<&Splash::OnRequest>(&splash);
}

} // namespace
} // namespace wg
