// The settings gear and pop-up, the developer panel and the loading scene through the whole
// headless game, with taps made through the scripted pointer as a player's would be.
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/Events.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ColorBlindSymbols.h"
#include "game/board/JellyBlocksController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/ISoundManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/VibrationManager.h"
#include "game/ui/screens/DevPanel.h"
#include "game/flow/devpanel/DevPanelManager.h"
#include "game/flow/loading/ScreenLoader.h"
#include "game/framework/PrefsKeys.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsKeysGlobal.h"
#include "game/framework/Touchpad.h"
#include "game/sim/GameSession.h"
#include "game/ui/coins/ProgressBars.h"
#include "game/ui/hud/ColorBlindGoalSymbol.h"
#include "game/ui/screens/FailScreen.h"
#include "game/ui/screens/Splash.h"
#include "game/ui/screens/WinScreen.h"
#include "game/ui/buttons/BaseButton.h"
#include "game/ui/settings/Settings.h"
#include "game/ui/settings/SettingsPopUp.h"
#include "game/ui/settings/SettingsSwitches.h"
#include "tests/support/SessionHelpers.h"

namespace wg::sim {
namespace {

namespace fs = std::filesystem;
using test::BootToStartScreen;
using test::Tap;
using test::TapBelowTheBoard;

// False as well while there is no manager or no game state yet, so it can be asked at any point of
// a session.
bool Started() {
    const GlobalGameManager* manager = GlobalGameManager::GetInstance();
    return manager && manager->GetGameState() && manager->GetGameState()->IsGameStarted;
}

// Throws instead of returning null, so tests can hold a reference; the exception fails the test
// that asked.
template <class T>
T& Find(GameSession& session) {
    T* found = session.GetWorld().FindObjectOfType<T>(true);
    if (!found) throw std::runtime_error("not in the scene");
    return *found;
}

// A listener that counts calls. Events keep its address, so each test unsubscribes it before it
// goes out of scope.
struct Counter {
    int count = 0;
    void On() { ++count; }
};

// Checks both sides of the cover: taps on the gear, the window and the background leave the level
// unstarted, and a tap after closing starts it.
TEST(AroundTheLevel, TheGearOpensTheSettingsAndNoTapOnGearOrWindowStartsTheLevel) {
    GameSession session(test::ShippedLevel(2));
    ASSERT_TRUE(BootToStartScreen(session));
    Counter slides;
    session.Board()->onJellyBlocksMatrixSlided.Subscribe<&Counter::On>(&slides);
    Settings& gear = Find<Settings>(session);
    SettingsPopUp& popUp = Find<SettingsPopUp>(session);
    ASSERT_TRUE(gear.IsShown());
    EXPECT_FALSE(popUp.IsShown());

    Tap(session, gear.gameObject());
    // Half a second at 60 frames a second, longer than the 0.15 s unfold and the 0.3 s growth of
    // the window.
    session.Idle(30);
    EXPECT_TRUE(popUp.IsShown());
    EXPECT_FALSE(Started()) << "the gear's tap reached the board";
    Tap(session, popUp.holder->gameObject()); // on the window, away from its switches
    // The dimming layer is tried apart from the window, since either could let a touch through.
    Tap(session, popUp.background->gameObject());
    EXPECT_FALSE(Started()) << "a tap on the open pop-up reached the board";
    EXPECT_EQ(slides.count, 0);

    Tap(session, popUp.closeButton->gameObject());
    session.Idle(30);
    EXPECT_FALSE(popUp.IsShown());
    // Click_Close hides the pop-up, OnStartHiding sends SettingsPopUpHidden, and the gear folds in
    // answer.
    EXPECT_TRUE(gear.isFolded) << "closing the pop-up folds the gear back";
    TapBelowTheBoard(session);
    // Gives the earlier checks their meaning: a tap can start this level, so it was the gear and
    // the pop-up that held the others back.
    EXPECT_TRUE(Started()) << "with the pop-up closed the board's touch area takes the tap again";
    // slides is declared after the session and dies before it, so the board must not keep its
    // address.
    session.Board()->onJellyBlocksMatrixSlided.Unsubscribe<&Counter::On>(&slides);
}

// The three switches flip what they show and what is stored, and a restart reads them back.
TEST(AroundTheLevel, TheSwitchesFlipTheirSettingsAndPersistAcrossARestart) {
    // The process id keeps test runs in parallel apart, and clearing the directory first removes
    // what an earlier process with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("wg-switches-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SessionConfig config = test::ShippedLevel(1);
    // Both sessions share this config, so the second one reads the file the first one wrote.
    config.prefsFile = dir / "prefs.json";
    {
        // The inner scope destroys this session before the next one is created, as a restart of
        // the program would.
        GameSession session(config);
        ASSERT_TRUE(BootToStartScreen(session));
        // The directory is new, so these are the values used when nothing has been stored: sound
        // and vibration on, symbols off.
        EXPECT_TRUE(ISoundManager::IsSoundEnabled());
        EXPECT_TRUE(VibrationManager::IsVibrationEnabled());
        EXPECT_FALSE(ColorBlindSymbols::IsEnabled());
        Tap(session, Find<Settings>(session).gameObject());
        session.Idle(30);
        auto& sound = Find<SoundSimpleToogleButton>(session);
        auto& vibration = Find<VibrationSimpleToogleButton>(session);
        auto& symbols = Find<ColorBlindSimpleToogleButton>(session);
        EXPECT_EQ(sound.kob->GetAnchoredPosition(), sound.kobToogleOnPosition) << "shows on when opened";
        // Starts off while sound starts on, so the two knobs cover both positions and both
        // directions of travel.
        EXPECT_EQ(symbols.kob->GetAnchoredPosition(), symbols.kobToogleOffPosition);
        Tap(session, sound.gameObject());
        Tap(session, vibration.gameObject());
        Tap(session, symbols.gameObject());
        // The knobs need time to slide; their positions are compared exactly below, so they must
        // have come to rest.
        session.Idle(30);
        EXPECT_FALSE(ISoundManager::IsSoundEnabled());
        EXPECT_FALSE(VibrationManager::IsVibrationEnabled());
        EXPECT_TRUE(ColorBlindSymbols::IsEnabled());
        EXPECT_EQ(sound.kob->GetAnchoredPosition(), sound.kobToogleOffPosition);
        EXPECT_EQ(symbols.kob->GetAnchoredPosition(), symbols.kobToogleOnPosition);
        // Shows that the icon follows the knob through SetIcon.
        EXPECT_EQ(sound.icon->gameObject().GetComponent<ui::Image>()->spriteName, "sound_off");
        // The goal icons carry their colour's symbol now.
        bool symbolShown = false;
        for (ColorBlindGoalSymbol* goal : session.GetWorld().FindObjectsOfType<ColorBlindGoalSymbol>())
            if (goal->symbol->gameObject().ActiveSelf()) symbolShown = true;
        // One visible symbol is enough, as the loop looks over the goals without expecting each of
        // them to show one.
        EXPECT_TRUE(symbolShown);
        EXPECT_FALSE(Started());
        session.Finish();
    }
    {
        GameSession session(config);
        ASSERT_TRUE(BootToStartScreen(session));
        // Read before any switch is touched in this session, so the values can only come from the
        // earlier one.
        EXPECT_FALSE(ISoundManager::IsSoundEnabled());
        EXPECT_FALSE(VibrationManager::IsVibrationEnabled());
        EXPECT_TRUE(ColorBlindSymbols::IsEnabled());
        Tap(session, Find<Settings>(session).gameObject());
        session.Idle(30);
        auto& sound = Find<SoundSimpleToogleButton>(session);
        EXPECT_EQ(sound.kob->GetAnchoredPosition(), sound.kobToogleOffPosition) << "shows what was stored";
        Tap(session, sound.gameObject());
        // Needs no idle frames: the setting flips with the tap, and only the knob's slide takes
        // time.
        EXPECT_TRUE(ISoundManager::IsSoundEnabled());
        session.Finish();
    }
    fs::remove_all(dir);
}

// Uses three switches of its own, so that the step is exactly FoldTime / 3 whatever the scene's
// strip holds.
TEST(AroundTheLevel, TheGearFoldsItsSwitchesOneAfterAnotherAndAnEmptyStripDividesNothing) {
    GameSession session(test::ShippedLevel(1));
    ASSERT_TRUE(BootToStartScreen(session));
    World& world = session.GetWorld();
    Settings& settings = Find<Settings>(session);
    // Otherwise the first click would also open the pop-up, and the gear would no longer be tested
    // alone.
    settings.opensPopUp = false;
    std::vector<Base*> switches;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = world.CreateObject("Switch", &settings.transform());
        o.AddComponent<ui::RectTransform>();
        switches.push_back(&o.AddComponent<Base>());
        // The gear was shown before these switches existed, so OnStartShowing has not shrunk them.
        switches.back()->SetScale(0.0f);
    }
    settings.buttons = switches;
    // At 60 frames a second: each switch takes 0.05 s, switch i waits 0.05 s * i.
    settings.Click_OpenSettings();
    // About 0.067 s: switch 0 finished at 0.05 s, and switch 2 does not start before 0.1 s.
    session.Idle(4);
    EXPECT_NEAR(switches[0]->GetScaleX(), 1.0f, 1e-3f) << "the first pops in at once";
    EXPECT_FLOAT_EQ(switches[2]->GetScaleX(), 0.0f) << "the last waits 0.1 s";
    // Twelve frames in all, 0.2 s, which is past the 0.15 s the whole motion takes.
    session.Idle(8);
    for (Base* s : switches) EXPECT_NEAR(s->GetScaleX(), 1.0f, 1e-3f);
    settings.Click_OpenSettings();
    session.Idle(4);
    // Folding gives switch 2 a wait of 0 and switch 0 a wait of 0.1 s, so after 0.067 s one is
    // gone and the other still has its size.
    EXPECT_NEAR(switches[2]->GetScaleX(), 0.0f, 1e-3f) << "folding, the farthest goes first";
    EXPECT_NEAR(switches[0]->GetScaleX(), 1.0f, 1e-3f);
    session.Idle(8);
    for (Base* s : switches) EXPECT_NEAR(s->GetScaleX(), 0.0f, 1e-3f);

    // The strip is folded at this point, so the next click unfolds it with n equal to 0; the gear
    // must still turn although no switch follows.
    settings.buttons.clear();
    settings.Click_OpenSettings();
    session.Idle(20);
    EXPECT_FALSE(settings.isFolded);
    // The absolute value accepts both 180 and -180, which are the same rotation.
    EXPECT_NEAR(std::abs(settings.settingsButton->GetLocalRotationZ()), 180.0f, 0.5f);
}

TEST(AroundTheLevel, TheDeveloperPanelIsOffInTheShippedContent) {
    GameSession session(test::ShippedLevel(1));
    ASSERT_TRUE(BootToStartScreen(session));
    EXPECT_FALSE(Find<DevPanelManager>(session).isDebugPanelActive);
    // The same key opens the panel in the next test, where isDebugPanelActive is set, so here it
    // is the flag that keeps the panel shut.
    session.ScriptedInput().KeyDown(KeyCode::D);
    session.Idle(2);
    session.ScriptedInput().KeyUp(KeyCode::D);
    session.Idle(20);
    EXPECT_FALSE(Find<DevPanel>(session).IsShown());
}

// After a win whose level increase is still pending, a level chosen on the panel is the one
// played next; pausing keeps the board from taking a press until the panel resumes.
TEST(AroundTheLevel, TheDeveloperPanelPlaysTheChosenLevelAfterAnUnclaimedWinAndPausesTheBoard) {
    GameSession session(test::ShippedLevel(1));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    DevPanelManager& manager = Find<DevPanelManager>(session);
    // Set by hand, because the shipped content leaves the panel off.
    manager.isDebugPanelActive = true;
    DevPanel& panel = Find<DevPanel>(session);
    ASSERT_TRUE(test::PlayMoves(session, "R0+1 R0+1"));
    ASSERT_EQ(session.CurrentOutcome(), Outcome::Won);
    session.Idle(60);
    // The win has only stored a request to raise the level; the choice made below has to take its
    // place.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeysGame::RequestLevelIncreaseKey, 0), 1) << "the win is unclaimed";

    session.ScriptedInput().KeyDown(KeyCode::D);
    session.Idle(1);
    session.ScriptedInput().KeyUp(KeyCode::D);
    session.Idle(20);
    ASSERT_TRUE(panel.IsShown());
    ASSERT_EQ(panel.LevelButtonCount(), LevelsManager::GetLevelsCount());
    std::vector<DevPanelLevelButton*> buttons = session.GetWorld().FindObjectsOfType<DevPanelLevelButton>();
    // The level on a button counts from 0, so 4 is the one labelled "Level 5". It is searched for
    // by value, which leaves the order of the found buttons out of the test.
    DevPanelLevelButton* fifth = nullptr;
    for (DevPanelLevelButton* b : buttons)
        if (b->level == 4) fifth = b;
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->gameObject().GetComponentInChildren<ui::Text>()->text, "Level 5");

    Counter resets;
    // Subscribed just before the tap, so the generation that started the session is not counted.
    GameEvents::Generation.Subscribe<&Counter::On>(&resets);
    Tap(session, fifth->gameObject());
    session.Idle(90);
    GameEvents::Generation.Unsubscribe<&Counter::On>(&resets);
    EXPECT_EQ(resets.count, 1);
    // A pending increase applied on top of the choice would make this 6.
    EXPECT_EQ(LevelsManager::GetLevel(), 5);
    EXPECT_EQ(LevelsManager::GetLevelIndex(), 4);
    EXPECT_FALSE(panel.IsShown());

    // Pause from the panel: the touch area goes, so a tap starts nothing.
    Events::RequestDebugPanelShow.Call();
    session.Idle(20);
    ASSERT_TRUE(panel.pauseGameButton->gameObject().ActiveSelf());
    Tap(session, panel.pauseGameButton->gameObject());
    session.Idle(20);
    EXPECT_TRUE(DevPanelManager::IsGamePaused());
    // The pause works by switching off the object that takes touches, so the tap below has nothing
    // to land on.
    EXPECT_FALSE(Find<Touchpad>(session).gameObject().ActiveSelf());
    TapBelowTheBoard(session);
    EXPECT_FALSE(Started()) << "a paused board took a press";
    Events::RequestDebugPanelShow.Call();
    session.Idle(20);
    // The panel now offers resume, where before the pause it offered the pause button.
    ASSERT_TRUE(panel.resumeGameButton->gameObject().ActiveSelf());
    Tap(session, panel.resumeGameButton->gameObject());
    session.Idle(20);
    EXPECT_FALSE(DevPanelManager::IsGamePaused());
    TapBelowTheBoard(session);
    // The same tap that did nothing during the pause now starts the level.
    EXPECT_TRUE(Started());
    ASSERT_TRUE(test::PlayMoves(session, "R0+1"));
}

// Each level reset runs while the splash covers the screen fully: after Next, after Retry, and
// for two requests that overlap (a level chosen on the developer panel while Next's cover is up).
TEST(AroundTheLevel, NextRetryAndOverlappingRequestsEachResetUnderAFullCover) {
    // Samples the cover's opacity inside the Generation event, at the moment of the reset itself;
    // a look after the frame could miss a cover that was not yet opaque.
    struct CoverAtReset {
        Base* cover = nullptr;
        std::vector<float> fades;
        void On() { fades.push_back(cover->GetFade()); }
    };
    for (const char* path : {"next", "retry", "overlapping"}) {
        SCOPED_TRACE(path);
        const bool retry = std::string(path) == "retry";
        GameSession session(test::ShippedLevel(retry ? 10 : 1));
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        if (retry) {
            // Opposite moves alternate until the level is lost. The limit of 30 turns a level that
            // does not end into a failed assertion instead of an endless loop.
            for (int i = 0; i < 30 && session.CurrentOutcome() == Outcome::Playing; ++i)
                ASSERT_TRUE(test::PlayMoves(session, i % 2 ? "R0-1" : "R0+1"));
            ASSERT_EQ(session.CurrentOutcome(), Outcome::Lost);
        } else {
            ASSERT_TRUE(test::PlayMoves(session, "R0+1 R0+1"));
            ASSERT_EQ(session.CurrentOutcome(), Outcome::Won);
        }
        // Two and a half seconds for the outcome screen to finish appearing before its button is
        // used.
        session.Idle(150);
        Splash& splash = Find<Splash>(session);
        CoverAtReset seen{splash.background.Get()->GetComponent<Base>(), {}};
        // Subscribed after the first level was generated, so only resets caused by the buttons are
        // recorded.
        GameEvents::Generation.Subscribe<&CoverAtReset::On>(&seen);
        if (retry) {
            // The click is invoked directly, as the pointer's path to a button is not what this
            // test checks.
            Find<FailScreen>(session).retryButton->onClick.Invoke();
        } else {
            Find<WinScreen>(session).nextButton->onClick.Invoke();
        }
        if (std::string(path) == "overlapping") {
            // Wait for Next's own request (after the coins fly in), then ask again mid-fade.
            for (int i = 0; i < 240 && splash.CurrentPhase() == Splash::Phase::Hidden; ++i) session.Idle(1);
            // A few frames into the fade; the assertion that follows makes sure the second request
            // really arrives while the first one is under way.
            session.Idle(5);
            ASSERT_EQ(splash.CurrentPhase(), Splash::Phase::FadingIn);
            // Counts from 0, so 6 selects level 7, the number expected at the end.
            Find<DevPanelManager>(session).SelectLevel(6);
        }
        // Four seconds leave room for the 1.5 s coin delay of Next and for the splash to come and
        // go.
        session.Idle(60 * 4);
        GameEvents::Generation.Unsubscribe<&CoverAtReset::On>(&seen);
        // Overlapping requests are not merged: each brings its own reset, and each must find the
        // cover opaque.
        const size_t expected = std::string(path) == "overlapping" ? 2u : 1u;
        ASSERT_EQ(seen.fades.size(), expected);
        for (float fade : seen.fades) EXPECT_FLOAT_EQ(fade, 1.0f) << "a reset ran uncovered";
        EXPECT_EQ(splash.CurrentPhase(), Splash::Phase::Hidden) << "the cover goes after the last reset";
        // Retry stays on level 10, Next moves from 1 to 2, and in the overlapping case the chosen
        // level wins over the increase.
        EXPECT_EQ(LevelsManager::GetLevel(), retry ? 10 : std::string(path) == "next" ? 2 : 7);
    }
}

// The game programs' path: the loading scene first, the main scene loaded on top of it.
TEST(AroundTheLevel, TheLoadingSceneSignalsTheMainSceneOnceInOrderAndGoesWithinASecond) {
    std::vector<std::string> order;
    struct Recorder {
        // The three handlers append to one shared list, which keeps the order between different
        // events as well as the number of calls.
        std::vector<std::string>* order;
        void Pre() { order->push_back("pre"); }
        void Loaded() { order->push_back("loaded"); }
        void Post() { order->push_back("post"); }
    } recorder{&order};
    // Subscribed before the session exists, so a signal sent as early as Boot would be recorded
    // too.
    GlobalEvents::ScenePreLoadedAfterSplash.Subscribe<&Recorder::Pre>(&recorder);
    GlobalEvents::SceneLoadedAfterSplash.Subscribe<&Recorder::Loaded>(&recorder);
    GlobalEvents::ScenePostLoadedAfterSplash.Subscribe<&Recorder::Post>(&recorder);
    SessionConfig config = test::ShippedLevel(1);
    config.loadingScene = true;
    GameSession session(config);
    std::string error;
    ASSERT_TRUE(session.Boot(error)) << error;
    // Boot returns with the loading scene up; the main scene arrives during the frames below.
    EXPECT_FALSE(session.Loaded());
    int frames = 0;
    float lastBar = 0.0f;
    bool barFull = false;
    // The limit of 600 frames, ten seconds, ends the loop if loading does not finish.
    while (!session.Loaded() && frames < 600) {
        session.Idle(1);
        ++frames;
        // Looked up again each frame, because the bar goes away with the loading scene and a kept
        // pointer could outlive it.
        if (auto* bar = session.GetWorld().FindObjectOfType<ProgressBarWidthChange>()) {
            EXPECT_GE(bar->GetProgress01(), lastBar - 1e-4f) << "the bar never runs back";
            lastBar = bar->GetProgress01();
            if (lastBar > 0.999f) barFull = true;
        }
    }
    // The events are static and outlive this function, while recorder is a local whose address
    // they hold.
    GlobalEvents::ScenePreLoadedAfterSplash.Unsubscribe<&Recorder::Pre>(&recorder);
    GlobalEvents::SceneLoadedAfterSplash.Unsubscribe<&Recorder::Loaded>(&recorder);
    GlobalEvents::ScenePostLoadedAfterSplash.Unsubscribe<&Recorder::Post>(&recorder);
    EXPECT_TRUE(session.Loaded());
    EXPECT_LE(frames, 61) << "the start screen comes within a second at 60 frames a second";
    EXPECT_TRUE(barFull) << "the bar reaches 1 before the loading screen goes";
    // Comparing the whole list also proves that each signal came exactly once.
    EXPECT_EQ(order, (std::vector<std::string>{"pre", "loaded", "post"}));
    EXPECT_NE(Find<Settings>(session).gameObject().GetComponent<Settings>(), nullptr);
    // Playing on shows that the main scene is usable when loaded this way, not merely present.
    TapBelowTheBoard(session);
    EXPECT_TRUE(Started());
}

} // namespace
} // namespace wg::sim
