// The coins counter's count-up: when a restarted one ends, what a count-up with nothing left
// shows, and a count-up cut short by hiding the counter.
#include "game/ui/coins/Coins.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GlobalEvents.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class CoinsTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        GameObject& object = world().CreateObject("Coins");
        object.SetLayer(Base::kUILayer);
        coins = &object.AddComponent<Coins>();
        coins->showTime = 0.2f;
        coins->hideTime = 0.1f;
        // As the canvas manager wires it: subscribed while active, then hidden until a reset.
        coins->SubscribeOnce();
        object.SetActive(false);
        CoinsManager::AddToStoredBalance(100);
        coins->InstantShow();
        coins->UpdateCoinsText(CoinsManager::GetCoinsCount());
    }
    void TearDown() override {
        coins->UnsubscribeIfSubscribed();
        GameWorldTest::TearDown();
    }

    // A win's reward: stored without a notification, counted up to later.
    static void Earn(int32_t amount) { CoinsManager::AddToStoredBalance(amount); }
    static void EarnWithNotification(int32_t amount) {
        CoinsManager::AddToStoredBalance(amount);
        GlobalEvents::CoinsCountChanged.Call();
    }

    Coins* coins = nullptr;
};

// Over a second into a 3 s count-up the balance changes again: the restarted count-up ends at
// 3 s, measured on the unscaled clock even while the game runs slow.
TEST_F(CoinsTest, ARestartedCountUpEndsWhenTheFirstWouldHaveOnTheUnscaledClock) {
    world().Time().timeScale = 0.25f;
    Earn(60);
    coins->OnRequestCoinsUpdateToActual(3.0f);
    StepSeconds(1.25f);
    ASSERT_TRUE(coins->IsCountingUp());
    EarnWithNotification(40);
    StepSeconds(1.6f); // 2.85 s
    EXPECT_TRUE(coins->IsCountingUp());
    EXPECT_LT(coins->CoinsCountInText(), 200);
    StepSeconds(0.25f); // 3.1 s
    EXPECT_FALSE(coins->IsCountingUp()) << "the restart ran past the first count-up's end";
    EXPECT_EQ(coins->CoinsCountInText(), 200);
}

// With no time left, the balance shows within the call and nothing keeps counting.
TEST_F(CoinsTest, ACountUpWithNoTimeLeftShowsTheBalanceAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"asked for over 0 s", [this] { coins->OnRequestCoinsUpdateToActual(0.0f); }},
        {"restarted after its end", [this] {
             coins->OnRequestCoinsUpdateToActual(0.5f);
             StepSeconds(1.0f);
             Earn(40);
             coins->ReRunCoinsUpdateToActualAnimation();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coins->UpdateCoinsText(CoinsManager::GetCoinsCount());
        Earn(60);
        c.run();
        EXPECT_EQ(coins->CoinsCountInText(), CoinsManager::GetCoinsCount());
        EXPECT_FALSE(coins->IsCountingUp());
        Step();
        EXPECT_EQ(coins->CoinsCountInText(), CoinsManager::GetCoinsCount());
    }
}

// The settings pop-up hides the counter mid-count: shown again, it shows the balance, not the
// number the count had reached.
TEST_F(CoinsTest, ACountUpCutShortByHidingIsBroughtToTheBalanceWhenShownAgain) {
    Earn(60);
    coins->OnRequestCoinsUpdateToActual(1.0f);
    StepSeconds(0.3f);
    GlobalEvents::SettingsPopUpShown.Call();
    StepSeconds(0.3f);
    ASSERT_FALSE(coins->IsShown());
    const int32_t reached = coins->CoinsCountInText();
    EXPECT_GT(reached, 100);
    EXPECT_LT(reached, 160);
    GlobalEvents::SettingsPopUpHidden.Call();
    EXPECT_EQ(coins->CoinsCountInText(), 160);
    StepSeconds(1.0f);
    EXPECT_EQ(coins->CoinsCountInText(), 160);
}

} // namespace
} // namespace wg
