/*
 * Drives the developer panel through a small flow scene: the input that asks for it, the choice of
 * a level, and the pause that hides marked objects. Input is posted to the world and takes effect
 * when frames are stepped, whereas level choice, pause and reset are checked right after the call.
 * The pause state is read through static functions and the level from stored preferences, so the
 * tests look at those and at the objects' active flags. The last test needs no world, since it
 * only formats text.
 */
#include "game/flow/devpanel/DevPanelManager.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/devpanel/BuildNumber.h"
#include "game/flow/devpanel/DevPanelHideable.h"
#include "game/flow/devpanel/FPSDisplay.h"
#include "game/framework/Events.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsX.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

struct ShowCounter {
    int shows = 0;
    void OnShow() { ++shows; }
};

// One hideable object is active and the other is switched off before the manager exists, so that a
// pause meets both kinds.
class DevPanelManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        test::FlowScene::UseSmallLevelList();
        flow = test::FlowScene::Build(world());
        active = &world().CreateObject("Active").AddComponent<DevPanelHideable>();
        GameObject& off = world().CreateObject("Inactive");
        inactive = &off.AddComponent<DevPanelHideable>();
        off.SetActive(false);
        manager = &world().CreateObject("DevPanel").AddComponent<DevPanelManager>();
        manager->isDebugPanelActive = true;
        // Subscribed before the scene starts, so a request made during start-up would be counted
        // too; the input test therefore zeroes the counter for each case.
        Events::RequestDebugPanelShow.Subscribe<&ShowCounter::OnShow>(&shows);
        test::FlowScene::SceneReady();
        Step();
    }
    void TearDown() override {
        // The event is global and outlives the fixture, so it must let go of the counter before
        // the counter is destroyed.
        Events::RequestDebugPanelShow.Unsubscribe<&ShowCounter::OnShow>(&shows);
        WorldTest::TearDown();
    }

    test::FlowScene flow;
    DevPanelManager* manager = nullptr;
    DevPanelHideable* active = nullptr;
    DevPanelHideable* inactive = nullptr;
    ShowCounter shows;
};

TEST_F(DevPanelManagerTest, ThreeFingersOrTheDKeyRequestThePanelOnlyWhenTurnedOn) {
    struct Case {
        bool enabled;
        int fingers;
        bool dKey;
        int expectedShows;
    };
    // Three held fingers over three frames give 3 requests, the key gives 1 in the same time, and
    // two fingers are not enough.
    const Case cases[] = {
        {true, 2, false, 0}, {true, 3, false, 3}, {true, 0, true, 1},
        {false, 3, false, 0}, {false, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " fingers " << c.fingers << " D " << c.dKey);
        shows.shows = 0;
        manager->isDebugPanelActive = c.enabled;
        for (int f = 0; f < c.fingers; ++f) Input::PostPointerDown(world(), f, {100.0f * static_cast<float>(f + 1), 500.0f});
        if (c.dKey) Input::PostKeyDown(world(), KeyCode::D);
        Step(3); // held fingers ask every frame; a key press only in its own frame
        // Everything is released and one more frame is stepped, so no held finger or key carries
        // over into the next case. The count is read after that frame, so the release itself must
        // not ask for the panel either.
        for (int f = 0; f < c.fingers; ++f) Input::PostPointerUp(world(), f, {100.0f, 500.0f});
        if (c.dKey) Input::PostKeyUp(world(), KeyCode::D);
        Step();
        EXPECT_EQ(shows.shows, c.expectedShows);
    }
}

// A win leaves a level increase pending that a later reset would apply. The choice has to cancel
// it, or the reset would move on from the chosen level. Index 2 counts from 0 and is therefore
// level 3.
TEST_F(DevPanelManagerTest, ChoosingALevelAfterAnUnclaimedWinPlaysTheChosenLevel) {
    flow.Game().TryStartGame();
    flow.Game().TrySuccessGame(); // level 1 won, the increase still pending
    ASSERT_TRUE(PrefsX::GetBool(PrefsKeysGame::RequestLevelIncreaseKey, false));
    manager->SelectLevel(2); // no splash in this scene: the reset runs at once
    EXPECT_FALSE(PrefsX::GetBool(PrefsKeysGame::RequestLevelIncreaseKey, false));
    EXPECT_EQ(LevelsManager::GetLevel(), 3);
    EXPECT_EQ(LevelsManager::GetLevelIndex(), 2);
}

// The pause has to remember which objects it switched off itself. Activating every hideable object
// on resume would also bring up the one that was off beforehand.
TEST_F(DevPanelManagerTest, PauseHidesOnlyWhatWasShownAndAResetEndsThePause) {
    manager->PauseGame();
    EXPECT_TRUE(DevPanelManager::IsGamePaused());
    EXPECT_FALSE(active->gameObject().ActiveSelf());
    EXPECT_FALSE(inactive->gameObject().ActiveSelf());
    manager->ResumeGame();
    EXPECT_FALSE(DevPanelManager::IsGamePaused());
    EXPECT_TRUE(active->gameObject().ActiveSelf());
    EXPECT_FALSE(inactive->gameObject().ActiveSelf());

    // Left paused, the next level reset resumes, and brings the hidden objects back with it.
    manager->PauseGame();
    flow.Game().ForceReset();
    EXPECT_FALSE(DevPanelManager::IsGamePaused());
    EXPECT_TRUE(active->gameObject().ActiveSelf());
}

// 1/60 s is 16.67 ms, rounded to one decimal. A frame time of 0 has no rate to compute, so it
// shows 0 fps instead of dividing by zero.
TEST(DevPanelTools, VersionLabelAndFrameTimeText) {
    EXPECT_EQ(BuildNumber::VersionText(), std::string("v") + WG_VERSION);
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.0f), "0.0 ms (0 fps)");
}

} // namespace
} // namespace wg
