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
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

static_assert(std::is_same_v<decltype(GlobalEvents::RequestCoinsUpdateToActual), Event<float>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestInGameCoinPickUpAnimation), Event<glm::vec3, int>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestCoinsPickUpAnimationFrom), Event<glm::vec3, int>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestCoinsPickUpAnimationFromTo),
                             Event<glm::vec3, glm::vec3, int>>);
static_assert(std::is_same_v<decltype(GlobalEvents::RequestSplashTransitionToAction), Event<std::function<void()>>>);

struct Entry {
    IEvent* event;
    const char* identifier;
};

struct Catalog {
    const char* name;
    std::span<IEvent* const> all;
    std::vector<Entry> entries; // in declaration order
};

std::vector<Catalog> Catalogs() {
    return {
        {"Events",
         Events::All(),
         {{&Events::ApplicationPaused, "ApplicationPaused"},
          {&Events::ApplicationResumed, "ApplicationResumed"},
          {&Events::SceneLoaded, "SceneLoaded"},
          {&Events::OnUpdate, "OnUpdate"},
          {&Events::PointerDown, "PointerDown"},
          {&Events::PointerUp, "PointerUp"},
          {&Events::PointerStay, "PointerStay"},
          {&Events::SoundEnabled, "SoundEnabled"},
          {&Events::SoundDisabled, "SoundDisabled"},
          {&Events::RequestDebugPanelShow, "RequestDebugPanelShow"},
          {&Events::RequestDebugPanelHide, "RequestDebugPanelHide"},
          {&Events::DebugPanelRequestPause, "DebugPanelRequestPause"},
          {&Events::DebugPanelRequestResume, "DebugPanelRequestResume"}}},
        {"GameEvents",
         GameEvents::All(),
         {{&GameEvents::EnterGameState, "EnterGameState"},
          {&GameEvents::ExitGameState, "ExitGameState"},
          {&GameEvents::RequestLevelIncrease, "RequestLevelIncrease"},
          {&GameEvents::BeforeGenerationReset, "BeforeGenerationReset"},
          {&GameEvents::Generation, "Generation"},
          {&GameEvents::AfterGenerationPreReset, "AfterGenerationPreReset"},
          {&GameEvents::AfterGenerationReset, "AfterGenerationReset"},
          {&GameEvents::AfterGenerationPostReset, "AfterGenerationPostReset"},
          {&GameEvents::GameStarted, "GameStarted"},
          {&GameEvents::GameSucceed, "GameSucceed"},
          {&GameEvents::GameLosed, "GameLosed"}}},
        {"GlobalEvents",
         GlobalEvents::All(),
         {{&GlobalEvents::CoinsCountChanged, "CoinsCountChanged"},
          {&GlobalEvents::RequestInGameCoinPickUpAnimation, "RequestInGameCoinPickUpAnimation"},
          {&GlobalEvents::RequestCoinsUpdateToActual, "RequestCoinsUpdateToActual"},
          {&GlobalEvents::RequestCoinsPickUpAnimationFrom, "RequestCoinsPickUpAnimationFrom"},
          {&GlobalEvents::RequestCoinsPickUpAnimationFromTo, "RequestCoinsPickUpAnimationFromTo"},
          {&GlobalEvents::ScenePreLoadedAfterSplash, "ScenePreLoadedAfterSplash"},
          {&GlobalEvents::SceneLoadedAfterSplash, "SceneLoadedAfterSplash"},
          {&GlobalEvents::ScenePostLoadedAfterSplash, "ScenePostLoadedAfterSplash"},
          {&GlobalEvents::RequestSplashTransitionToAction, "RequestSplashTransitionToAction"},
          {&GlobalEvents::RequestSuccessSound, "RequestSuccessSound"},
          {&GlobalEvents::RequestClickSound, "RequestClickSound"},
          {&GlobalEvents::RequestCoinCountChangedSound, "RequestCoinCountChangedSound"},
          {&GlobalEvents::RequestSettingsPopUp, "RequestSettingsPopUp"},
          {&GlobalEvents::SettingsPopUpShown, "SettingsPopUpShown"},
          {&GlobalEvents::SettingsPopUpHidden, "SettingsPopUpHidden"},
          {&GlobalEvents::RequestRigidVibration, "RequestRigidVibration"},
          {&GlobalEvents::RequestContiniousRigidVibration, "RequestContiniousRigidVibration"},
          {&GlobalEvents::ColorBlindSymbolsChanged, "ColorBlindSymbolsChanged"}}},
    };
}

class EventCatalogsTest : public test::WorldTest {};

TEST_F(EventCatalogsTest, EveryEntryIsNamedAfterItsIdentifierInDeclarationOrder) {
    for (const Catalog& catalog : Catalogs()) {
        ASSERT_EQ(catalog.all.size(), catalog.entries.size()) << catalog.name;
        for (size_t i = 0; i < catalog.entries.size(); ++i) {
            const Entry& entry = catalog.entries[i];
            EXPECT_EQ(entry.event->Name(), entry.identifier) << catalog.name;
            EXPECT_EQ(catalog.all[i], entry.event) << catalog.name << " entry " << i << " " << entry.identifier;
        }
    }
}

TEST_F(EventCatalogsTest, RaisingLogsTheEntryName) {
    CorvakLogManager::SetShownTypes({CorvakLogType::Events});
    GameEvents::GameSucceed.Call();
    GlobalEvents::RequestCoinsUpdateToActual.Call(120.0f);
    GlobalEvents::RequestCoinsPickUpAnimationFrom.Call({0.5f, 0.0f, -1.25f}, 5);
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

    GameEvents::GameStarted -= Delegate<void()>::Bind<&Starter::OnGameStarted>(&starter);
    EXPECT_EQ(StaticState::CollectLeaks().find("GameStarted"), std::string::npos);
}

TEST_F(EventCatalogsTest, RegistryClearsEverySubscriber) {
    Starter starter;
    GameEvents::GameStarted.Subscribe<&Starter::OnGameStarted>(&starter);
    Events::OnUpdate.Subscribe<&Starter::OnGameStarted>(&starter);
    EventRegistry::ClearAllSubscribers();
    EXPECT_EQ(GameEvents::GameStarted.SubscriberCount(), 0);
    EXPECT_EQ(Events::OnUpdate.SubscriberCount(), 0);
    GameEvents::GameStarted.Call();
    EXPECT_EQ(starter.started, 0);
}

struct Splash {
    std::function<void()> pending;
    void OnRequest(const std::function<void()>& action) { pending = action; }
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
