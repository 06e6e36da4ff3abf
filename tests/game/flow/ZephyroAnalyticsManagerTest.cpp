/*
 * Tests that game flow events become analytics reports with the right event and level number. Each
 * test installs a back end of its own, adds the manager to an object and then drives the game or
 * raises an event. One back end writes a file and the other records reports in memory; the
 * recording one can be held back from being ready to test the time before it answers. Each back
 * end is a local object behind a global pointer, so a test clears that pointer before it returns.
 */
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/analytics/FileAnalyticsBackend.h"
#include "engine/analytics/RecordingAnalyticsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/ZephyroAnalyticsManager.h"
#include "tests/engine/prefs/PrefsTestDir.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using test::FlowScene;

class ZephyroAnalyticsManagerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        FlowScene::UseSmallLevelList();
    }
};

TEST_F(ZephyroAnalyticsManagerTest, OneWonAndOneLostAttemptWriteTheirLines) {
    test::PrefsTestDir dir;
    FileAnalyticsBackend backend(dir.Path());
    Analytics::SetBackend(&backend);
    // The back end is installed before the manager is added, because the manager starts it up as
    // soon as it is added.
    FlowScene scene = FlowScene::Build(world());
    scene.object->AddComponent<ZephyroAnalyticsManager>();
    FlowScene::SceneReady();
    Step(); // the back end answers on the next frame

    scene.Game().TryStartGame();
    // A win moves the next attempt on to level 2, while the loss further down leaves it there, so
    // level 2 is started twice.
    scene.Game().TrySuccessGame();
    scene.Game().ForceReset();
    scene.Game().TryStartGame();
    scene.Game().TryLoseGame();
    scene.Game().ForceReset();
    scene.Game().TryStartGame();

    // The file is read while the back end is still installed, so each line must have reached the
    // file by then.
    std::ifstream in(dir / FileAnalyticsBackend::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "{\"event\":\"level_started\",\"level\":1}\n"
              "{\"event\":\"level_completed\",\"level\":1}\n"
              "{\"event\":\"level_started\",\"level\":2}\n"
              "{\"event\":\"level_failed\",\"level\":2}\n"
              "{\"event\":\"level_started\",\"level\":2}\n");
    Analytics::SetBackend(nullptr);
}

TEST_F(ZephyroAnalyticsManagerTest, NothingIsReportedBeforeTheBackEndIsReady) {
    // False makes the back end start out not ready, until BecomeReady is called.
    RecordingAnalyticsBackend backend(false);
    Analytics::SetBackend(&backend);
    FlowScene scene = FlowScene::Build(world());
    scene.object->AddComponent<ZephyroAnalyticsManager>();
    EXPECT_EQ(backend.initializeCount, 1);
    FlowScene::SceneReady();
    // This start comes too early and is dropped, not queued: once the back end is ready, only the
    // completion arrives.
    scene.Game().TryStartGame();
    backend.BecomeReady();
    scene.Game().TrySuccessGame();
    ASSERT_EQ(backend.reports.size(), 1u);
    EXPECT_EQ(backend.reports[0], (AnalyticsLevelReport{AnalyticsLevelEvent::Completed, AnalyticsLevelType::Regular, 1, ""}));
    Analytics::SetBackend(nullptr);
}

TEST_F(ZephyroAnalyticsManagerTest, LevelNumbersKeepGrowingThroughTheLoop) {
    RecordingAnalyticsBackend backend;
    Analytics::SetBackend(&backend);
    // The stored counter starts at 0, so 50 stands for level 51. The report carries that number
    // and not a position in the list.
    PlayerPrefs::SetInt("level", 50);
    FlowScene scene = FlowScene::Build(world());
    scene.object->AddComponent<ZephyroAnalyticsManager>();
    FlowScene::SceneReady();
    scene.Game().TryStartGame();
    ASSERT_EQ(backend.reports.size(), 1u);
    EXPECT_EQ(backend.reports[0].level, 51);
    Analytics::SetBackend(nullptr);
}

TEST_F(ZephyroAnalyticsManagerTest, ManagerGoneBeforeTheBackEndAnswersLeavesNothingBehind) {
    RecordingAnalyticsBackend backend(false);
    Analytics::SetBackend(&backend);
    GameObject& object = world().CreateObject("Analytics");
    object.AddComponent<ZephyroAnalyticsManager>();
    world().Destroy(object);
    // The step lets the destruction finish, so the answer below arrives with no manager left to
    // receive it.
    Step();
    backend.BecomeReady();
    // A late answer that still subscribed the manager would show up here as a report, or as a call
    // into a destroyed object.
    GameEvents::GameStarted.Call();
    EXPECT_TRUE(backend.reports.empty());
    Analytics::SetBackend(nullptr);
}

} // namespace
} // namespace wg
