/*
 * Tests how the application manager turns frames, scene loads, focus and pause into framework
 * events, and how the log manager filters and formats lines. A Listener counts the events during
 * one test, while the world is stepped, loaded or notified by hand. Counts add up over a whole
 * test, so each expectation includes what came before it. The log tests read the lines captured by
 * the fixture, which hold engine errors as well as the game's own messages.
 */
#include "game/framework/ApplicationManager.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/CorvakLogManager.h"
#include "game/framework/Events.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// Counts the framework's application-life events while it lives.
struct Listener {
    int updates = 0, loaded = 0, paused = 0, resumed = 0;
    // Subscriptions are tied to this address and the destructor removes them. A copy would not be
    // subscribed itself, hence the deleted copy operations.
    Listener() {
        Events::OnUpdate.Subscribe<&Listener::OnUpdate>(this);
        Events::SceneLoaded.Subscribe<&Listener::OnSceneLoaded>(this);
        Events::ApplicationPaused.Subscribe<&Listener::OnPaused>(this);
        Events::ApplicationResumed.Subscribe<&Listener::OnResumed>(this);
    }
    ~Listener() {
        Events::OnUpdate.Unsubscribe<&Listener::OnUpdate>(this);
        Events::SceneLoaded.Unsubscribe<&Listener::OnSceneLoaded>(this);
        Events::ApplicationPaused.Unsubscribe<&Listener::OnPaused>(this);
        Events::ApplicationResumed.Unsubscribe<&Listener::OnResumed>(this);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    void OnUpdate() { ++updates; }
    void OnSceneLoaded() { ++loaded; }
    void OnPaused() { ++paused; }
    void OnResumed() { ++resumed; }
};

class ApplicationManagerTest : public test::GameWorldTest {};

TEST_F(ApplicationManagerTest, RaisesUpdateEveryFrameAndSceneLoadedOnEveryLoad) {
    Listener listener;
    Step(3);
    EXPECT_EQ(listener.updates, 3);

    world().RegisterScene(0, "Loading", [](World&, Scene&) {});
    world().RegisterScene(1, "Main", [](World&, Scene&) {});
    world().LoadScene(0, LoadSceneMode::Single);
    // The additive load finishes in the next step, so the count is still 1 right after this call
    // and becomes 2 once the frame has run.
    world().LoadSceneAsync(1, LoadSceneMode::Additive);
    EXPECT_EQ(listener.loaded, 1) << "the first scene's own load counts";
    Step(1);
    EXPECT_EQ(listener.loaded, 2);
    ASSERT_NE(ApplicationManager::GetInstance(), nullptr) << "it survives the scene loads";
    // A direct load raises its event before it returns, so no step is needed.
    world().LoadScene(1, LoadSceneMode::Single);
    EXPECT_EQ(listener.loaded, 3);
}

TEST_F(ApplicationManagerTest, FocusAndPauseRaisePausedAndResumed) {
    Listener listener;
    world().NotifyFocus(false);
    Step(1);
    EXPECT_EQ(listener.paused, 1);
    EXPECT_FLOAT_EQ(world().Time().timeScale, 1.0f) << "the shipped manager leaves the time scale alone";
    // Three notifications arrive within one frame and are not merged into a final state: focus
    // back and unpause give two resumes, and the pause brings the paused count to 2.
    world().NotifyFocus(true);
    world().NotifyPause(true);
    world().NotifyPause(false);
    Step(1);
    EXPECT_EQ(listener.resumed, 2);
    EXPECT_EQ(listener.paused, 2);

    // Only with this flag set does losing focus stop time; getting it back restores the scale to
    // 1.
    ApplicationManager::GetInstance()->isNeedToChangeTimeScale = true;
    world().NotifyFocus(false);
    Step(1);
    EXPECT_FLOAT_EQ(world().Time().timeScale, 0.0f);
    world().NotifyFocus(true);
    Step(1);
    EXPECT_FLOAT_EQ(world().Time().timeScale, 1.0f);
}

class LogManagerTest : public test::GameWorldTest {};

TEST_F(LogManagerTest, ShippedSettingsKeepTheGameQuietAndEngineErrorsStillShow) {
    Step(2);
    // Without a call to SetShownTypes all five categories are hidden.
    for (CorvakLogType type : {CorvakLogType::Singleton, CorvakLogType::Analytics, CorvakLogType::Monetization,
                               CorvakLogType::Events, CorvakLogType::IAP})
        CorvakLogManager::Log(type, "quiet");
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    // Engine errors do not pass through the category filter, so this line is captured even though
    // the game is quiet.
    Log::Error("engine error");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(LogManagerTest, OverloadsFormatContextAndParameters) {
    CorvakLogManager::SetShownTypes({CorvakLogType::Analytics});
    GameObject& o = world().CreateObject("LevelController");
    // A context object adds its name in parentheses after the message.
    CorvakLogManager::Log(CorvakLogType::Analytics, "level_started", &o);
    // The parameters print in key order: event comes before level although it is given second.
    CorvakLogManager::Log(CorvakLogType::Analytics, {{"level", "3"}, {"event", "level_completed"}});
    CorvakLogManager::Log(CorvakLogType::Analytics, "report", {{"level", "3"}});
    // Hidden categories stay hidden in the overload with parameters too, which leaves three lines.
    CorvakLogManager::Log(CorvakLogType::IAP, "hidden", {{"a", "b"}});
    ASSERT_EQ(log.Lines().size(), 3u) << log.Joined();
    EXPECT_EQ(log.Lines()[0].text, "[Analytics] level_started (LevelController)");
    EXPECT_EQ(log.Lines()[1].text, "[Analytics] event: level_completed, level: 3");
    EXPECT_EQ(log.Lines()[2].text, "[Analytics] report {level: 3}");
}

} // namespace
} // namespace wg
