/*
 * Drives the start screen through the game's own events and checks when it shows, hides and
 * listens for presses. Each test starts from a small flow scene with the screen hidden; SceneReady
 * then brings it up, and a call of PointerDown stands for a press. A Counter subscribed to
 * GameStarted and PointerDown tells a press that started an attempt from one that merely went by.
 */
#include <gtest/gtest.h>

#include "game/flow/GameEvents.h"
#include "game/framework/Events.h"
#include "game/ui/screens/StartScreen.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

struct Counter {
    int gameStarted = 0;
    int pressesHeard = 0;
    void OnGameStarted() { ++gameStarted; }
    void OnPointerDown() { ++pressesHeard; }
};

class StartScreenTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        test::FlowScene::UseSmallLevelList();
        flow = test::FlowScene::Build(world());
        GameObject& object = world().CreateObject("Start Screen");
        screen = &object.AddComponent<StartScreen>();
        // As the canvas manager wires its elements: subscribed while active, then hidden.
        screen->SubscribeOnce();
        object.SetActive(false);
        GameEvents::GameStarted.Subscribe<&Counter::OnGameStarted>(&counter);
        // Subscribed before the screen shows, as the slide input is (it is enabled earlier in the
        // reset): the screen hears each press first.
        Events::PointerDown.Subscribe<&Counter::OnPointerDown>(&counter);
    }
    // The events outlive the fixture while the counter is its member, so both subscriptions are
    // released before the base teardown looks for leaked state.
    void TearDown() override {
        GameEvents::GameStarted.Unsubscribe<&Counter::OnGameStarted>(&counter);
        Events::PointerDown.Unsubscribe<&Counter::OnPointerDown>(&counter);
        GameWorldTest::TearDown();
    }

    test::FlowScene flow;
    StartScreen* screen = nullptr;
    Counter counter;
};

TEST_F(StartScreenTest, IsPresentFromTheResetAndTheFirstPressStartsTheAttemptAndHidesIt) {
    EXPECT_FALSE(screen->IsShown());
    test::FlowScene::SceneReady();
    EXPECT_TRUE(screen->IsShown());

    Events::PointerDown.Call();
    EXPECT_EQ(counter.gameStarted, 1);
    EXPECT_TRUE(flow.Game().IsGameStarted);
    EXPECT_FALSE(screen->IsShown());
    // It only listens: the same press still reaches the board's input.
    EXPECT_EQ(counter.pressesHeard, 1);

    // The event still reaches the counter, but the hidden screen no longer listens, so no second
    // start follows.
    Events::PointerDown.Call();
    EXPECT_EQ(counter.gameStarted, 1);
    EXPECT_EQ(counter.pressesHeard, 2);
}

TEST_F(StartScreenTest, HearsPressesOnlyWhilePresent) {
    // Taken after SetUp, so it already includes the fixture's counter; the one extra subscriber
    // later is the screen.
    const int idle = Events::PointerDown.SubscriberCount();
    test::FlowScene::SceneReady();
    EXPECT_EQ(Events::PointerDown.SubscriberCount(), idle + 1);
    Events::PointerDown.Call();
    EXPECT_EQ(Events::PointerDown.SubscriberCount(), idle);
}

TEST_F(StartScreenTest, EveryResetShowsItAgainForTheNextAttempt) {
    test::FlowScene::SceneReady();
    Events::PointerDown.Call();
    flow.Game().ForceReset();
    EXPECT_TRUE(screen->IsShown());
    EXPECT_FALSE(flow.Game().IsGameStarted);
    Events::PointerDown.Call();
    EXPECT_EQ(counter.gameStarted, 2);
    EXPECT_FALSE(screen->IsShown());
}

TEST_F(StartScreenTest, LeavingTheGameStateHidesIt) {
    test::FlowScene::SceneReady();
    flow.manager->OnApplicationQuit();
    EXPECT_FALSE(screen->IsShown());
    Events::PointerDown.Call();
    EXPECT_EQ(counter.gameStarted, 0);
}

TEST_F(StartScreenTest, PressWithoutGameStateManagerIsLogged) {
    // A frame runs after the destroy so that the manager is gone when the handler looks for it.
    // The handler is called directly because the hidden screen is not subscribed to presses.
    world().Destroy(*flow.object);
    Step();
    screen->OnPointerDown();
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "StartScreen: no game state manager"), 1u) << log.Joined();
}

} // namespace
} // namespace wg
