/*
 * Drives the splash cover through its global request event and checks when the requested actions
 * run. A request starts a fade-in, the pending actions run once the cover is full, and a fade-out
 * then hides the splash. The fixture builds a splash object with a background child and records
 * each action with the fade it ran at, so one list shows order, count and coverage. Time moves
 * only through the step calls, which place each check before or after a 0.5 s fade boundary.
 */
#include "game/ui/screens/Splash.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GlobalEvents.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class SplashTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject& object = world().CreateObject("Splash");
        object.SetLayer(Base::kUILayer);
        object.AddComponent<ui::RectTransform>();
        GameObject& back = world().CreateObject("Background", &object.transform());
        back.SetLayer(Base::kUILayer);
        back.AddComponent<ui::RectTransform>();
        back.AddComponent<ui::Image>();
        background = &back.AddComponent<Base>();
        splash = &object.AddComponent<Splash>();
        splash->background = back.Ref();
        splash->fadeInTime = 0.5f;
        splash->fadeOutTime = 0.5f;
        // Subscribed before the object is switched off, so a request reaches the splash while it
        // is inactive.
        splash->SubscribeOnce();
        object.SetActive(false);
    }
    void TearDown() override {
        // Must come before the base teardown, while the splash pointer is still good: the event is
        // global and does not belong to this fixture.
        splash->UnsubscribeIfSubscribed();
        WorldTest::TearDown();
    }
    // Each action notes how covered the screen was when it ran.
    std::function<void()> Action(std::string name) {
        // The fade is read when the action runs, not when it is requested. std::to_string prints
        // six decimals, so a full cover reads as "@1.000000".
        return [this, name] { ran.push_back(name + "@" + std::to_string(background->GetFade())); };
    }

    Splash* splash = nullptr;
    Base* background = nullptr;
    std::vector<std::string> ran;
};

TEST_F(SplashTest, RunsTheActionOnceUnderAFullCoverThenUncovers) {
    GlobalEvents::RequestSplashTransitionToAction.Call(Action("reset"));
    EXPECT_TRUE(splash->IsShown());
    EXPECT_FLOAT_EQ(background->GetFade(), 0.0f);
    StepSeconds(0.4f);
    EXPECT_TRUE(ran.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(ran, std::vector<std::string>{"reset@1.000000"});
    // 1.3 s in total, past the 0.5 s in and 0.5 s out.
    StepSeconds(0.7f);
    EXPECT_FALSE(splash->IsShown());
    EXPECT_EQ(splash->CurrentPhase(), Splash::Phase::Hidden);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(SplashTest, OverlappingRequestsEachRunCoveredAndTheCoverGoesAfterTheLast) {
    GlobalEvents::RequestSplashTransitionToAction.Call(Action("next"));
    StepSeconds(0.2f);
    GlobalEvents::RequestSplashTransitionToAction.Call(Action("retry")); // during the fade-in
    // 0.6 s after the first request but only 0.4 s after the second: both have run, so the second
    // joined the fade under way instead of starting its own.
    StepSeconds(0.4f);
    EXPECT_EQ(ran, (std::vector<std::string>{"next@1.000000", "retry@1.000000"}));

    StepSeconds(0.25f); // half-way out
    ASSERT_EQ(splash->CurrentPhase(), Splash::Phase::FadingOut);
    const float partly = background->GetFade();
    EXPECT_GT(partly, 0.0f);
    GlobalEvents::RequestSplashTransitionToAction.Call(Action("again")); // during the fade-out
    Step();
    EXPECT_GE(background->GetFade(), partly); // turns back, no flash to transparent
    EXPECT_TRUE(splash->IsShown());
    // Longer than a whole fade-in, so the cover is full again wherever the fade-out was turned
    // back.
    StepSeconds(0.6f);
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[2], "again@1.000000");
    StepSeconds(0.7f);
    EXPECT_FALSE(splash->IsShown());
}

TEST_F(SplashTest, AnActionThatRequestsAgainRunsUnderTheSameCover) {
    GlobalEvents::RequestSplashTransitionToAction.Call([this] {
        ran.push_back("first");
        GlobalEvents::RequestSplashTransitionToAction.Call(Action("nested"));
    });
    // Only one fade-in fits in 0.6 s, so the nested action must have run without a second one.
    StepSeconds(0.6f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "nested@1.000000"}));
}

TEST_F(SplashTest, SwitchedOffMidFadeItStillServesTheNextRequest) {
    GlobalEvents::RequestSplashTransitionToAction.Call(Action("lost"));
    StepSeconds(0.2f);
    splash->gameObject().SetActive(false);
    EXPECT_EQ(splash->CurrentPhase(), Splash::Phase::Hidden);
    GlobalEvents::RequestSplashTransitionToAction.Call(Action("served"));
    StepSeconds(0.6f);
    // "lost" is absent: switching the splash off drops the pending action.
    EXPECT_EQ(ran, std::vector<std::string>{"served@1.000000"});
}

} // namespace
} // namespace wg
