/*
 * Drives the global game manager through start, win, loss, reset and quit, and checks what it
 * raises, stores and pays. Progress lives in PlayerPrefs as a level, a coin balance and a flag for
 * a win not yet applied; a win pays and sets the flag, and the next reset or game entry turns the
 * flag into one level step. Most checks compare a Tracer's recorded lines with an expected
 * sequence. Tests on real files put a FilePrefsBackend behind PlayerPrefs, then reopen the folder
 * with a new one to see what a restart would find. Such a backend is a local object, so it is
 * detached before it goes out of scope.
 */
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameEvents.h"
#include "game/framework/PoolsManager.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsKeysGlobal.h"
#include "game/framework/PrefsX.h"
#include "tests/engine/prefs/FaultyFileSystem.h"
#include "tests/engine/prefs/PrefsTestDir.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using test::FlowScene;

// Counts from zero: a stored 0 is what LevelsManager::GetLevel() reports as level 1. A missing key
// also reads as 0, as on a fresh install.
int32_t StoredLevel() { return PlayerPrefs::GetInt(PrefsKeysGame::LevelKey, 0); }
int32_t StoredCoins() { return PlayerPrefs::GetInt(PrefsKeysGlobal::CoinsCountKey, 0); }
bool StoredIncrease() { return PrefsX::GetBool(PrefsKeysGame::RequestLevelIncreaseKey, false); }

// Counts raises of the events it listens to, and keeps one line per raise.
class Tracer {
public:
    // Evaluated at the moment of the raise and appended straight after the event name. A non-empty
    // text has to begin with a space, or Count will not recognise the line.
    std::function<std::string()> snapshot = [] { return std::string(); };
    std::vector<std::string> lines;

    // The raise passes no arguments, so the event is a template parameter: each instantiation is a
    // separate handler that knows its own event's name.
    template <Event<>* E>
    void On() {
        lines.push_back(std::string(E->Name()) + snapshot());
    }

    template <Event<>* E>
    void Listen() {
        E->template Subscribe<&Tracer::On<E>>(this);
        // Both the subscription and this closure hold the tracer's address, so a tracer has to
        // stay where it was built until its destructor has run the closures.
        _unsubscribe.push_back([this] { E->template Unsubscribe<&Tracer::On<E>>(this); });
    }
    void ListenToGameEvents() {
        Listen<&GameEvents::EnterGameState>();
        Listen<&GameEvents::ExitGameState>();
        Listen<&GameEvents::RequestLevelIncrease>();
        Listen<&GameEvents::BeforeGenerationReset>();
        Listen<&GameEvents::Generation>();
        Listen<&GameEvents::AfterGenerationPreReset>();
        Listen<&GameEvents::AfterGenerationReset>();
        Listen<&GameEvents::AfterGenerationPostReset>();
        Listen<&GameEvents::GameStarted>();
        Listen<&GameEvents::GameSucceed>();
        Listen<&GameEvents::GameLosed>();
        Listen<&GlobalEvents::CoinsCountChanged>();
    }
    int Count(const std::string& name) const {
        int n = 0;
        // Matches a whole leading word: "GameSucceed" counts both "GameSucceed" and "GameSucceed
        // coins=5", but a longer event name that merely starts the same way is skipped. rfind with
        // position 0 tests the start of the line only.
        for (const std::string& line : lines)
            if (line.rfind(name, 0) == 0 && (line.size() == name.size() || line[name.size()] == ' ')) ++n;
        return n;
    }
    ~Tracer() {
        for (auto& f : _unsubscribe) f();
    }

private:
    std::vector<std::function<void()>> _unsubscribe;
};

// Notes in the trace when a reset takes it back.
class TracedElement : public PoolableElement {
    WG_COMPONENT(TracedElement)

public:
    TracedElement() = default;
    TracedElement(const TracedElement& other) : PoolableElement(other) {}
    void OnReturned() override {
        if (trace) trace->push_back("pool element returned");
    }
    // Static because the test gets its elements from the pool and does not construct them. It
    // points at a tracer's lines, so a return is noted in sequence with the events around it; null
    // means no note.
    static inline std::vector<std::string>* trace = nullptr;
};

class GlobalGameManagerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The list has to be in place before a test builds its scene and enters the game, since
        // that entry already spawns a level from it.
        FlowScene::UseSmallLevelList();
    }
    void TearDown() override {
        // The pointer refers to a tracer local to the finished test. It is cleared before the base
        // teardown so that an element returned from here on writes nothing.
        TracedElement::trace = nullptr;
        GameWorldTest::TearDown();
    }
};

TEST_F(GlobalGameManagerTest, StaysIdleUntilTheMainSceneIsReadyThenEntersTheGameOnce) {
    Tracer tracer;
    tracer.ListenToGameEvents();
    FlowScene scene = FlowScene::Build(world());
    EXPECT_EQ(scene.manager->CurrentStateName(), "GlobalGameManagerStateIdle");
    EXPECT_TRUE(tracer.lines.empty());

    FlowScene::SceneReady();
    // The repeated signals must not enter the game again: the counts below stay at 1.
    FlowScene::SceneReady();
    EXPECT_EQ(scene.manager->CurrentStateName(), "GlobalGameManagerStateGame");
    EXPECT_EQ(tracer.Count("EnterGameState"), 1);
    EXPECT_EQ(tracer.Count("Generation"), 1);
    // Fresh install: nothing pending, level 1 on the first level of the list.
    EXPECT_EQ(tracer.Count("RequestLevelIncrease"), 0);
    EXPECT_EQ(LevelsManager::GetLevel(), 1);
    ASSERT_NE(scene.generation->GetSpawnedLevelInstance(), nullptr);
    EXPECT_EQ(scene.generation->GetSpawnedLevelInstance()->file, "levels/001.json");
}

TEST_F(GlobalGameManagerTest, ResetSequenceRunsInOrderAndCommitsTheLevelWithItsFlag) {
    test::PrefsTestDir dir;
    FilePrefsBackend store(dir.Path());
    PlayerPrefs::SetBackend(&store);
    FlowScene scene = FlowScene::Build(world());
    FlowScene::SceneReady();

    GameObject& poolTemplate = world().CreateTemplate("TracedElement");
    poolTemplate.AddComponent<TracedElement>();
    ASSERT_TRUE(PoolsManager::AddTemplate(poolTemplate));
    // Takes one element out and leaves it out, so the reset has something to reclaim. Without it
    // the "pool element returned" line would not appear.
    ASSERT_NE(PoolsManager::RetrieveElement<TracedElement>(), nullptr);

    Tracer tracer;
    TracedElement::trace = &tracer.lines;
    // Puts memory and disk side by side. The file is read again at every raise, and "-" marks a
    // key absent from it, which differs from a stored 0.
    tracer.snapshot = [&] {
        const auto disk = test::IntsOnDisk(dir / FilePrefsBackend::kFileName);
        auto onDisk = [&](const char* key) { return disk.count(key) ? std::to_string(disk.at(key)) : "-"; };
        return " level=" + std::to_string(StoredLevel()) + " incr=" + std::to_string(StoredIncrease()) +
               " coins=" + std::to_string(StoredCoins()) + " | disk level=" + onDisk("level") +
               " incr=" + onDisk("lvl.incr") + " coins=" + onDisk("coins");
    };
    // Listening starts after the scene is ready, so the events of the first entry and generation
    // stay out of the expected list.
    tracer.ListenToGameEvents();

    scene.Game().TryStartGame();
    scene.Game().TrySuccessGame();
    scene.Game().ForceReset();

    // The trace also pins what is absent: CoinsCountChanged is listened to, yet the payout adds no
    // line for it. Level and flag change on disk together, from "level=-, incr=1" to "level=1,
    // incr=0", with no raise in between that sees only one of them moved.
    const std::vector<std::string> expected = {
        "GameStarted level=0 incr=0 coins=0 | disk level=- incr=- coins=-",
        // The reward is in the balance before the win is announced; the commit follows the raise.
        "GameSucceed level=0 incr=1 coins=5 | disk level=- incr=- coins=-",
        // Raised with the flag already cleared in memory and the disk untouched until the level
        // has moved too (this listener runs before the levels manager's).
        "RequestLevelIncrease level=0 incr=0 coins=5 | disk level=- incr=1 coins=5",
        "pool element returned",
        "BeforeGenerationReset level=1 incr=0 coins=5 | disk level=1 incr=0 coins=5",
        "Generation level=1 incr=0 coins=5 | disk level=1 incr=0 coins=5",
        "AfterGenerationPreReset level=1 incr=0 coins=5 | disk level=1 incr=0 coins=5",
        "AfterGenerationReset level=1 incr=0 coins=5 | disk level=1 incr=0 coins=5",
        "AfterGenerationPostReset level=1 incr=0 coins=5 | disk level=1 incr=0 coins=5",
    };
    EXPECT_EQ(tracer.lines, expected);
    EXPECT_EQ(scene.generation->GetSpawnedLevelInstance()->file, "levels/002.json");
    // PlayerPrefs was given a pointer to the local store, so it is detached before the store is
    // destroyed.
    PlayerPrefs::SetBackend(nullptr);
}

// The stored level counts from zero and the cases follow 5 coins per level up to 50: stored 2 is
// level 3 and pays 15, stored 24 is level 25 and pays 50 instead of 125.
struct WinCase {
    int32_t storedLevel;
    int32_t coinsBefore;
    int32_t reward;
    int32_t coinsAfter;
};

class WinRewardTest : public GlobalGameManagerTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinRewardTest, WinPaysTheRewardOnceAndTheNextRunPlaysTheNextLevel) {
    const WinCase c = GetParam();
    test::PrefsTestDir dir;
    {
        // Seeding happens in its own scope, so this backend is gone before the next one opens the
        // same folder.
        FilePrefsBackend store(dir.Path());
        store.SetInt("level", c.storedLevel);
        store.SetInt("coins", c.coinsBefore);
    }
    {
        FilePrefsBackend store(dir.Path());
        PlayerPrefs::SetBackend(&store);
        FlowScene scene = FlowScene::Build(world());
        FlowScene::SceneReady();
        Tracer tracer;
        tracer.snapshot = [] { return " coins=" + std::to_string(StoredCoins()); };
        tracer.Listen<&GameEvents::GameSucceed>();
        tracer.Listen<&GlobalEvents::CoinsCountChanged>();
        scene.Game().TryStartGame();
        scene.Game().TrySuccessGame();
        // The repeated win must neither pay nor raise again; the trace below holds exactly one
        // line.
        scene.Game().TrySuccessGame();
        EXPECT_EQ(tracer.lines, std::vector<std::string>{"GameSucceed coins=" + std::to_string(c.coinsAfter)});
        // Reports the full reward even where the balance saturates: in the last case it is 50
        // although the balance could rise by only 7.
        EXPECT_EQ(scene.coins->GetCoinsCountOnLevel(), c.reward);
        // The player quits on the win screen.
        world().Destroy(*scene.object);
        // Gives the destroyed managers a frame to go while their backend is still attached.
        Step();
        PlayerPrefs::SetBackend(nullptr);
    }
    FilePrefsBackend reopened(dir.Path());
    PlayerPrefs::SetBackend(&reopened);
    FlowScene scene = FlowScene::Build(world());
    FlowScene::SceneReady();
    // One step for the zero-based storage and one for the win: stored 0 was level 1 and is now
    // level 2. No outcome is requested in this run, so the step comes from the flag found on disk
    // when the game is entered.
    EXPECT_EQ(LevelsManager::GetLevel(), c.storedLevel + 2);
    EXPECT_EQ(StoredCoins(), c.coinsAfter);
    EXPECT_FALSE(StoredIncrease());
    // A second reset in that run moves nothing.
    scene.Game().ForceReset();
    EXPECT_EQ(LevelsManager::GetLevel(), c.storedLevel + 2);
    EXPECT_EQ(StoredCoins(), c.coinsAfter);
    PlayerPrefs::SetBackend(nullptr);
}

// The last case strains two sums: five coins times its level no longer fits in 32 bits, yet the
// reward must be 50, and 2147483640 + 50 must end at 2147483647.
INSTANTIATE_TEST_SUITE_P(Levels, WinRewardTest,
                         ::testing::Values(WinCase{0, 0, 5, 5},       // level 1
                                           WinCase{2, 100, 15, 115},  // level 3
                                           WinCase{9, 7, 50, 57},     // level 10: the cap
                                           WinCase{24, -20, 50, 30},  // level 25, past the cap, owing coins
                                           // the balance saturates instead of wrapping
                                           WinCase{2147483600, 2147483640, 50, 2147483647}));

// The commit of a win, or of the reset after it, stops at one of its file steps (a power cut):
// whatever a restart finds, the win is either fully there or fully absent, and is applied once.
struct CutCase {
    bool inReset; // else in the win
    std::string step;
};

std::string CutName(const ::testing::TestParamInfo<CutCase>& info) {
    std::string name = std::string(info.param.inReset ? "Reset_" : "Win_") + info.param.step;
    // Test names accept only letters, digits and underscores, so "Win_sync folder" becomes
    // "Win_sync_folder". The prefix keeps the same step in the two commits apart. The cast matters
    // because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class PowerCutTest : public GlobalGameManagerTest, public ::testing::WithParamInterface<CutCase> {
protected:
    static constexpr int32_t kLevel = 2; // playing level 3: reward 15
    static constexpr int32_t kCoins = 100;

    // Plays to the win and through the next reset, cutting the power at `cut` (nothing when empty)
    // and returns the steps of both commits.
    std::pair<std::vector<std::string>, std::vector<std::string>> Play(const test::PrefsTestDir& dir,
                                                                       const CutCase* cut) {
        // Declared before the store that works through it, so it is destroyed after it.
        test::FaultyFileSystem fs;
        {
            // Seeds through the ordinary file system, so these writes are neither recorded nor
            // cut.
            FilePrefsBackend seed(dir.Path());
            seed.SetInt("level", kLevel);
            seed.SetInt("coins", kCoins);
        }
        FilePrefsBackend store(dir.Path(), fs);
        PlayerPrefs::SetBackend(&store);
        FlowScene scene = FlowScene::Build(world(), "Run 1");
        FlowScene::SceneReady();
        scene.Game().TryStartGame();

        // Forgets the steps made while loading and starting, so that only the win's commit is
        // recorded. The failure is armed just before the commit it belongs to, because the same
        // step names occur in other commits too.
        fs.steps.clear();
        if (cut && !cut->inReset) fs.failAt = cut->step;
        scene.Game().TrySuccessGame();
        std::vector<std::string> winSteps = fs.steps;

        // The win's steps were copied out above, so the recorder can be reused for the reset.
        fs.steps.clear();
        if (cut && cut->inReset) fs.failAt = cut->step;
        scene.Game().ForceReset();
        std::vector<std::string> resetSteps = fs.steps;
        if (cut) {
            // Guards against an empty pass: a step name that matches nothing would cut nothing,
            // and the restart check would then succeed without testing a power cut.
            EXPECT_TRUE(fs.tripped) << cut->step;
        }

        // The order matters: the scene goes first, then the backend is detached, and only then do
        // the store and the file system leave scope.
        world().Destroy(*scene.object);
        Step();
        PlayerPrefs::SetBackend(nullptr);
        return {winSteps, resetSteps};
    }
};

TEST_P(PowerCutTest, RestartNeverPaysWithoutAdvancingNorAdvancesWithoutPaying) {
    const CutCase c = GetParam();
    test::PrefsTestDir dir;
    Play(dir, &c);

    FilePrefsBackend reopened(dir.Path());
    PlayerPrefs::SetBackend(&reopened);
    FlowScene::Build(world(), "Run 2");
    FlowScene::SceneReady();
    // Both are differences from the seeded state. A restart at level 3 with 100 coins gives 0 and
    // 0; level 4 with 115 coins gives 1 and 15. Mixed pairs such as 1 and 0 are the failures this
    // test looks for.
    const int32_t advanced = LevelsManager::GetLevel() - (kLevel + 1);
    const int32_t paid = StoredCoins() - kCoins;
    EXPECT_TRUE((advanced == 0 && paid == 0) || (advanced == 1 && paid == 15))
        << "advanced " << advanced << " level(s), paid " << paid;
    // Once the win itself reached the disk, no cut in the reset may lose it.
    if (c.inReset) {
        EXPECT_EQ(advanced, 1);
        EXPECT_EQ(paid, 15);
    }
    // Whichever way the cut went, the restart must leave no flag behind, since a leftover one
    // would advance the level again at the next reset.
    EXPECT_FALSE(StoredIncrease());
    PlayerPrefs::SetBackend(nullptr);
}

std::vector<CutCase> AllCuts() {
    // The steps of a commit, as an uncut run makes them.
    std::vector<CutCase> cuts;
    // Seven steps for each of the two commits, 14 cases. The names must equal the recorder's text
    // exactly; CutsCoverEveryStepOfBothCommits compares them with an uncut run.
    for (bool inReset : {false, true})
        for (const char* step : {"write prefs.json.prev.tmp", "sync prefs.json.prev.tmp", "rename prefs.json.prev.tmp",
                                 "write prefs.json.tmp", "sync prefs.json.tmp", "rename prefs.json.tmp",
                                 "sync folder"})
            cuts.push_back({inReset, step});
    return cuts;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, PowerCutTest, ::testing::ValuesIn(AllCuts()), CutName);

// Uses the parameterized fixture only for Play and does not touch GetParam, which has no value in
// a plain TEST_F.
TEST_F(PowerCutTest, CutsCoverEveryStepOfBothCommits) {
    test::PrefsTestDir dir;
    auto [winSteps, resetSteps] = Play(dir, nullptr);
    std::vector<std::string> listed;
    for (const CutCase& c : AllCuts()) {
        // The win's half is enough, since AllCuts gives both commits the same steps.
        if (!c.inReset) listed.push_back(c.step);
    }
    // Sorts before erasing because std::unique drops only neighbouring duplicates. The comparison
    // is thus between sets: a step may recur and order is ignored, but a step missing on either
    // side fails.
    auto unique = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    // One commit each: the win and the reset reach the disk as single generations.
    EXPECT_EQ(std::count(winSteps.begin(), winSteps.end(), "rename prefs.json.tmp"), 1);
    EXPECT_EQ(std::count(resetSteps.begin(), resetSteps.end(), "rename prefs.json.tmp"), 1);
    EXPECT_EQ(unique(winSteps), unique(listed));
    EXPECT_EQ(unique(resetSteps), unique(listed));
}

// The expected events are the complete list in order, so an extra raise fails as much as a missing
// one. Coins and pending are the stored values after the last request; a win on level 1 gives 5
// and true.
struct OutcomeCase {
    const char* name;
    std::vector<std::string> requests; // "start", "win", "lose"
    std::vector<std::string> raised;
    int32_t coins;
    bool pending;
};

class OutcomeTest : public GlobalGameManagerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, OnlyTheFirstOutcomeOfAnAttemptCounts) {
    const OutcomeCase c = GetParam();
    FlowScene scene = FlowScene::Build(world());
    FlowScene::SceneReady();
    Tracer tracer;
    tracer.ListenToGameEvents();
    // Requests go through in the given order, and the game state alone has to reject the late
    // ones; nothing is filtered here.
    for (const std::string& r : c.requests) {
        if (r == "start") scene.Game().TryStartGame();
        if (r == "win") scene.Game().TrySuccessGame();
        if (r == "lose") scene.Game().TryLoseGame();
    }
    EXPECT_EQ(tracer.lines, c.raised);
    EXPECT_EQ(StoredCoins(), c.coins);
    EXPECT_EQ(StoredIncrease(), c.pending);
}

// The name field becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Requests, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"WinThenLose", {"start", "win", "lose"}, {"GameStarted", "GameSucceed"}, 5, true},
        OutcomeCase{"LoseThenWin", {"start", "lose", "win", "win"}, {"GameStarted", "GameLosed"}, 0, false},
        OutcomeCase{"TwoTaps", {"start", "start"}, {"GameStarted"}, 0, false},
        // The start-of-level merge can meet every goal before the first tap: the win stands and
        // pays, and a tap after it starts nothing (no "started" after "completed").
        OutcomeCase{"WinBeforeTheFirstTap", {"win", "start", "lose"}, {"GameSucceed"}, 5, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& param) { return std::string(param.param.name); });

TEST_F(GlobalGameManagerTest, QuitLeavesTheGameStateOnceAndRemovesTheLevel) {
    FlowScene scene = FlowScene::Build(world());
    scene.manager->OnApplicationQuit();
    Tracer tracer;
    tracer.ListenToGameEvents();
    scene.manager->OnApplicationQuit(); // still idle: nothing to leave
    EXPECT_TRUE(tracer.lines.empty());

    FlowScene::SceneReady();
    ASSERT_NE(scene.generation->GetSpawnedLevel(), nullptr);
    // Drops the lines recorded while entering the game, leaving only what quitting raises.
    tracer.lines.clear();
    scene.manager->OnApplicationQuit();
    // The first call has already returned the manager to idle, so this one must raise nothing
    // more.
    scene.manager->OnApplicationQuit();
    EXPECT_EQ(tracer.lines, std::vector<std::string>{"ExitGameState"});
    EXPECT_EQ(scene.manager->CurrentStateName(), "GlobalGameManagerStateIdle");
    EXPECT_EQ(scene.generation->GetSpawnedLevel(), nullptr);
}

// Subscribed for exactly its own lifetime, so whether one is in scope decides if a reset request
// finds a cover. It holds the action without running it, which lets a test pick the moment the
// screen counts as covered.
class SplashStub {
public:
    std::function<void()> pending;
    SplashStub() { GlobalEvents::RequestSplashTransitionToAction.Subscribe<&SplashStub::OnRequest>(this); }
    ~SplashStub() { GlobalEvents::RequestSplashTransitionToAction.Unsubscribe<&SplashStub::OnRequest>(this); }
    void OnRequest(std::function<void()> action) { pending = std::move(action); }
};

TEST_F(GlobalGameManagerTest, ResetWithSplashRunsTheResetOnlyWhileCoveredOrAtOnceWithoutACover) {
    FlowScene scene = FlowScene::Build(world());
    FlowScene::SceneReady();
    Tracer tracer;
    tracer.Listen<&GameEvents::Generation>();
    scene.Game().ResetGameWithSplash(); // no splash in the scene: never dropped
    EXPECT_EQ(tracer.lines, std::vector<std::string>{"Generation"});
    tracer.lines.clear();

    SplashStub splash;
    scene.Game().TrySuccessGame();
    scene.Game().ResetGameWithSplash();
    // The request alone must not reset anything; generation waits until the held action is run
    // below.
    EXPECT_TRUE(tracer.lines.empty());
    ASSERT_TRUE(splash.pending);
    splash.pending();
    EXPECT_EQ(tracer.lines, std::vector<std::string>{"Generation"});
    // The win before the request left its flag set, and the covered reset applied it: level 1
    // became 2.
    EXPECT_EQ(LevelsManager::GetLevel(), 2);

    // A splash that finishes after the manager is gone runs nothing.
    scene.Game().ResetGameWithSplash();
    world().Destroy(*scene.object);
    Step();
    // The held action outlives the manager it was made for. It has to notice that and do nothing,
    // so the count stays at the one line from before.
    splash.pending();
    EXPECT_EQ(tracer.lines.size(), 1u);
}

TEST_F(GlobalGameManagerTest, PendingWinWithNothingToAdvanceTheLevelStaysPending) {
    // Written before the manager exists, so entering the game finds a win waiting. Without a
    // LevelsManager nobody can move the level, and clearing the flag anyway would lose the win.
    PrefsX::SetBool(PrefsKeysGame::RequestLevelIncreaseKey, true);
    GameObject& object = world().CreateObject("Manager only");
    GlobalGameManager& manager = object.AddComponent<GlobalGameManager>();
    FlowScene::SceneReady();
    EXPECT_TRUE(StoredIncrease());
    EXPECT_EQ(StoredLevel(), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "RequestLevelIncrease"), 1u);
    // And a win with no coins manager still pays.
    manager.GetGameState()->TrySuccessGame();
    // The level is still the first one, so the reward is 5, added to the stored balance even
    // without a CoinsManager in the scene.
    EXPECT_EQ(StoredCoins(), 5);
}

struct OddFlagCase {
    const char* name;
    std::function<void()> store;
    int32_t levelAfterReset;
};

// Only the integer 1 counts as a pending win; other integers and values of another type, even "1"
// or 1.0f, read as false. The last case is the control: it shows that the key written here is the
// one the game reads.
TEST_F(GlobalGameManagerTest, OddStoredFlagsNeverAdvanceTheLevel) {
    const OddFlagCase cases[] = {
        {"two", [] { PlayerPrefs::SetInt("lvl.incr", 2); }, 1},
        {"minus one", [] { PlayerPrefs::SetInt("lvl.incr", -1); }, 1},
        {"text", [] { PlayerPrefs::SetString("lvl.incr", "1"); }, 1},
        {"float", [] { PlayerPrefs::SetFloat("lvl.incr", 1.0f); }, 1},
        {"one", [] { PlayerPrefs::SetInt("lvl.incr", 1); }, 2},
    };
    for (const OddFlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case from level 1 with nothing but its own flag, whatever type the previous
        // case stored under that key.
        PlayerPrefs::DeleteAll();
        c.store();
        FlowScene scene = FlowScene::Build(world());
        FlowScene::SceneReady();
        EXPECT_EQ(LevelsManager::GetLevel(), c.levelAfterReset);
        // Removes this case's managers before the next scene is built, so that two sets do not
        // answer the same scene signals.
        world().Destroy(*scene.object);
        Step();
    }
}

} // namespace
} // namespace wg
