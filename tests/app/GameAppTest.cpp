/*
 * Runs a GameApp one frame at a time on a headless platform and checks its frame timing, pausing,
 * saving, input, quitting, resizing and failed start-up. The fixture supplies an empty data
 * folder, an offscreen GL context and an app that is built but not yet started. A test starts the
 * app, posts platform events or moves the clock, and then calls Step, which is where those inputs
 * take effect. Singletons and settings are shared by the whole process, so they are reset between
 * runs, after the app that used them is gone.
 */
#include "app/game/GameApp.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/gl/OffscreenContext.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/headless/HeadlessHapticsBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "engine/render/Screen.h"
#include "game/flow/GlobalGameManager.h"
#include "game/framework/Events.h"
#include "game/sim/GameSession.h"

namespace wg::app {
namespace {

namespace fs = std::filesystem;

// Globals, because the events take their handler as a template argument and a plain function has
// no test object to count in.
int g_paused = 0;
int g_resumed = 0;
void CountPaused() { ++g_paused; }
void CountResumed() { ++g_resumed; }

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PlatformEvent Event(PlatformEventKind kind, glm::vec2 position = {}, KeyCode key = KeyCode::None) {
    PlatformEvent e;
    e.kind = kind;
    e.position = position;
    e.key = key;
    return e;
}

// The game shell on the headless platform, drawing into an offscreen EGL framebuffer.
class GameAppTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(_context.Create(64, 64, error)) << error;
        // Never the player's own folder: CTest points WOBBLEGRID_DATA_DIR at the build's.
        const char* dir = std::getenv("WOBBLEGRID_DATA_DIR");
        // An empty variable counts as unset. This has to be settled before the folder is resolved,
        // because that folder is then deleted with everything in it.
        if (!dir || !*dir)
            ::setenv("WOBBLEGRID_DATA_DIR", (fs::path(::testing::TempDir()) / "wobblegrid-app-test").c_str(), 1);
        _dataDir = ResolveDataDir();
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
    }
    // Process-wide state (input device, screen, prefs, singletons) goes back to its start, as
    // the next program run would find it.
    void TearDown() override {
        // The app goes first, so its destructor still finds the process-wide state in place. From
        // here on the app reference dangles.
        _app.reset();
        StaticState::ResetAll();
    }

    // Returns a bool because ASSERT macros need a void function; callers wrap the call in
    // ASSERT_TRUE to stop on failure.
    bool Start(AppOptions options = {}) {
        std::string error;
        const int status = app.Start(options, nullptr, error);
        EXPECT_EQ(status, kExitOk) << error;
        return status == kExitOk;
    }
    World& WorldOf() { return app.Session().GetWorld(); }
    float LastFrameTime() { return WorldOf().Time().unscaledDeltaTime; }

    gl::OffscreenContext _context;
    fs::path _dataDir;
    HeadlessPlatform platform;
    // Held by pointer so that TearDown can destroy it early. Declared after the context and the
    // platform, so both outlive it.
    std::unique_ptr<GameApp> _app = std::make_unique<GameApp>(platform);
    GameApp& app = *_app;
};

TEST_F(GameAppTest, AStallNeverMovesTheRulesOnByMoreThanAFifteenthOfASecond) {
    ASSERT_TRUE(Start());
    // The first step gives the clock its starting point; the next one then measures just the 1/60
    // s advance.
    ASSERT_TRUE(app.Step(platform.Now()));
    platform.Advance(1.0 / 60.0);
    ASSERT_TRUE(app.Step(platform.Now()));
    EXPECT_NEAR(LastFrameTime(), 1.0f / 60.0f, 1e-5f);
    platform.Advance(5.0); // a debugger, a dragged window
    ASSERT_TRUE(app.Step(platform.Now()));
    EXPECT_FLOAT_EQ(LastFrameTime(), 1.0f / 15.0f);
}

// The page's vibration is what the game plays through once it has started, not a recorder the
// session installs over it.
TEST_F(GameAppTest, TheProgramsHapticsStayCurrentThroughStartUp) {
    // Declared before the app that points to it, so it is destroyed after that app.
    HeadlessHapticsBackend felt;
    AppBackends backends;
    backends.haptics = &felt;
    GameApp withHaptics(platform, backends);
    std::string error;
    ASSERT_EQ(withHaptics.Start(AppOptions{}, nullptr, error), kExitOk) << error;
    EXPECT_EQ(&HapticsBackend::Current(), &felt);
}

TEST_F(GameAppTest, AFixedFrameTimeIgnoresTheClock) {
    AppOptions options;
    options.frameTime = 0.01f;
    ASSERT_TRUE(Start(options));
    // The repeated 0.5 is a clock step of zero and 9.0 is a jump of 8.5 s; both still give a frame
    // of 0.01 s.
    for (double now : {0.0, 0.5, 0.5, 9.0}) {
        ASSERT_TRUE(app.Step(now));
        EXPECT_FLOAT_EQ(LastFrameTime(), 0.01f);
    }
}

TEST_F(GameAppTest, FocusLossRaisesThePauseAndFlushesSavedProgress) {
    ASSERT_TRUE(Start());
    g_paused = g_resumed = 0;
    Events::ApplicationPaused.Subscribe<&CountPaused>();
    Events::ApplicationResumed.Subscribe<&CountResumed>();
    {
        // Held back from the disk, as a write inside a commit group is, until the focus goes.
        PrefsCommitScope group;
        PlayerPrefs::SetInt("probe", 7);
        platform.Post(Event(PlatformEventKind::FocusLost));
        ASSERT_TRUE(app.Step(platform.Now()));
        // Read while the commit group is still open, so the 7 can only have reached the disk
        // through the focus loss, not through the group closing.
        const Json onDisk = ParseJson(ReadText(_dataDir / "prefs.json")).value();
        EXPECT_EQ(onDisk["int"]["probe"].Int(), 7);
    }
    EXPECT_EQ(g_paused, 1);
    // Losing focus raises the event but leaves game time running at its normal scale.
    EXPECT_FLOAT_EQ(WorldOf().Time().timeScale, 1.0f);
    platform.Post(Event(PlatformEventKind::Paused));
    platform.Post(Event(PlatformEventKind::FocusGained));
    ASSERT_TRUE(app.Step(platform.Now()));
    // Both events were handled in one step. Paused counts again although focus was already lost, 1
    // + 1 = 2, while the single FocusGained resumes once.
    EXPECT_EQ(g_paused, 2);
    EXPECT_EQ(g_resumed, 1);
    Events::ApplicationPaused.Unsubscribe<&CountPaused>();
    Events::ApplicationResumed.Unsubscribe<&CountResumed>();
}

TEST_F(GameAppTest, EscapeOrClosingTheWindowQuits) {
    for (const PlatformEvent& quit : {Event(PlatformEventKind::KeyDown, {}, KeyCode::Escape),
                                      Event(PlatformEventKind::QuitRequested)}) {
        {
            // Each way of quitting gets its own platform and app, both destroyed at the end of
            // this block, before the reset below.
            HeadlessPlatform p;
            GameApp a(p);
            std::string error;
            ASSERT_EQ(a.Start({}, nullptr, error), kExitOk) << error;
            ASSERT_TRUE(a.Step(0.0));
            p.Post(quit);
            EXPECT_FALSE(a.Step(0.1));
            EXPECT_EQ(a.Finish(error), kExitOk) << error;
            // The step that quits returns false and is not counted, so only Step(0.0) remains.
            EXPECT_EQ(a.FramesRun(), 1);
        }
        StaticState::ResetAll();
    }
}

// The mouse reaches the game through the engine's input: a click starts the attempt, once the
// loading screen has gone (a click on it reaches nothing beneath).
TEST_F(GameAppTest, APlatformClickStartsTheAttempt) {
    ASSERT_TRUE(Start());
    double now = 0.0;
    ASSERT_TRUE(app.Step(now));
    // Both clicks use this point, so only the loading screen can explain their different results.
    const glm::vec2 below{static_cast<float>(Screen::Width()) * 0.5f, 40.0f};
    platform.Post(Event(PlatformEventKind::PointerDown, below));
    ASSERT_TRUE(app.Step(now += 0.02));
    platform.Post(Event(PlatformEventKind::PointerUp, below));
    ASSERT_TRUE(app.Step(now += 0.02));
    // Also holds while the manager or its game state does not exist yet.
    EXPECT_FALSE(GlobalGameManager::GetInstance() && GlobalGameManager::GetInstance()->GetGameState() &&
                 GlobalGameManager::GetInstance()->GetGameState()->IsGameStarted);
    // Waits at most 120 steps of 1/60 s, 2 s of clock; the assertion after it tells loading from
    // running out of steps.
    for (int i = 0; i < 120 && !app.Session().Loaded(); ++i) ASSERT_TRUE(app.Step(now += 1.0 / 60.0));
    ASSERT_TRUE(app.Session().Loaded());
    platform.Post(Event(PlatformEventKind::PointerDown, below));
    ASSERT_TRUE(app.Step(now += 0.02));
    platform.Post(Event(PlatformEventKind::PointerUp, below));
    ASSERT_TRUE(app.Step(now += 0.02));
    ASSERT_TRUE(app.Step(now += 0.02));
    const GlobalGameManager* manager = GlobalGameManager::GetInstance();
    ASSERT_TRUE(manager && manager->GetGameState());
    EXPECT_TRUE(manager->GetGameState()->IsGameStarted);
}

TEST_F(GameAppTest, FramesWaitForTheMovesAndEveryFrameIsShown) {
    AppOptions options;
    // Three frames alone would end the run long before the move had played out; the count above 20
    // below shows that the moves come first.
    options.frames = 3;
    std::string error;
    // Parsed straight into the new list element, before Start receives the options.
    ASSERT_TRUE(sim::ParseMove("R0+1", options.moves.emplace_back(), error)) << error;
    ASSERT_TRUE(Start(options));
    double now = 0.0;
    while (app.Step(now)) now += 1.0 / 60.0;
    EXPECT_GT(app.FramesRun(), 20); // the start, one drag and the merge take many frames
    EXPECT_EQ(platform.SwapCount(), app.FramesRun());
    EXPECT_EQ(app.Finish(error), kExitOk) << error;
}

TEST_F(GameAppTest, AResizedWindowResizesTheScreenOnTheNextFrame) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app.Step(0.0));
    platform.Resize({900, 700});
    ASSERT_TRUE(app.Step(0.02));
    EXPECT_EQ(Screen::Width(), 900);
    EXPECT_EQ(Screen::Height(), 700);
}

// A window that cannot open is exit 1; nothing of the player's is opened or written.
TEST_F(GameAppTest, AWindowThatCannotOpenStopsWithOneLineAndTouchesNothing) {
    platform.FailOpen("cannot open a window: no display ($DISPLAY is not set)");
    std::string error;
    EXPECT_EQ(app.Start({}, nullptr, error), kExitNoWindow);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    // SetUp emptied the folder, so anything found here would have been written by the failed
    // start.
    EXPECT_TRUE(fs::is_empty(_dataDir));
    EXPECT_FALSE(app.Step(0.0));
}

} // namespace
} // namespace wg::app
