#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "game/board/ColorBlindSymbols.h"
#include "game/board/JellyBlocksController.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "game/sim/GameSession.h"
#include "tests/engine/prefs/PrefsTestDir.h"
#include "tests/support/AllocCounter.h"

namespace wg::sim {
namespace {

SessionConfig Config() {
    SessionConfig config;
    config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
    return config;
}

Move M(const char* token) {
    Move m;
    std::string error;
    EXPECT_TRUE(ParseMove(token, m, error)) << error;
    return m;
}

// The whole game idles on a settled board (input polled, screens, wobble, camera, managers)
// without touching the heap, once a turn has warmed every pool up.
TEST(GameSession, SteadyFramesAfterATurnDoNotAllocate) {
    GameSession session(Config());
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_TRUE(session.Play(M("R0+1"), error)) << error;
    session.Idle(120);
    test::AllocationScope scope;
    session.Idle(600);
    EXPECT_EQ(scope.Count(), 0u);
}

// Whole turns of the largest shipped board (5 x 5 blocks, rockets from level 4 on): press, drag,
// release, merges, rockets, extension and refill. Once a few turns have grown every pool and list
// to what this board needs, a turn and every frame in it allocate nothing.
TEST(GameSession, TurnsOfARealLevelAllocateNothingAfterAWarmUp) {
    SessionConfig config = Config();
    config.levelNumber = 14;
    config.recordEvents = false;
    GameSession session(config);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    const char* const warmUp[] = {"R0+1", "C1+1", "R2-1", "C3-1", "R4+1", "C0-1", "R1-1"};
    for (const char* token : warmUp) ASSERT_TRUE(session.Play(M(token), error)) << error;

    int64_t framesMeasured = 0;
    for (const char* token : {"C4+1", "R3+1", "C2-1", "R2+1"}) {
        ASSERT_EQ(session.CurrentOutcome(), Outcome::Playing);
        const Move move = M(token);
        const int64_t before = session.FramesRun();
        test::AllocationScope scope;
        ASSERT_TRUE(session.Play(move, error)) << error;
        const uint64_t allocations = scope.Count();
        const int64_t frames = session.FramesRun() - before;
        framesMeasured += frames;
        EXPECT_EQ(allocations, 0u) << token << ": " << allocations << " allocation(s) in " << frames << " frames";
    }
    EXPECT_GT(framesMeasured, 120) << "the turns merged and refilled, not just slid";
}

// A retry plays the same level again in the same world, after a win as after a loss: the moves
// are restored, and its turns reuse what the first attempt made.
TEST(GameSession, ARetriedAttemptStartsAgainAndItsTurnsAllocateNothing) {
    for (const int levelNumber : {14, 35}) { // this cycle wins level 14 and loses level 35
        SCOPED_TRACE(levelNumber);
        SessionConfig config = Config();
        config.levelNumber = levelNumber;
        config.recordEvents = false;
        GameSession session(config);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        const Json start = session.State();
        const char* const cycle[] = {"R0+1", "C1+1", "R2-1", "C3-1", "R4+1", "C0-1", "R1-1", "C4+1", "R3+1", "C2-1"};
        for (size_t i = 0; session.CurrentOutcome() == Outcome::Playing; ++i) {
            ASSERT_LT(i, 200u) << "the level never ended";
            ASSERT_TRUE(session.Play(M(cycle[i % std::size(cycle)]), error)) << error;
        }
        ASSERT_TRUE(session.Retry(error)) << error;
        EXPECT_EQ(session.CurrentOutcome(), Outcome::Playing);
        EXPECT_EQ(session.State()["movesLeft"], start["movesLeft"]);
        for (const char* token : {"R0+1", "C1+1", "R2-1"}) {
            ASSERT_EQ(session.CurrentOutcome(), Outcome::Playing);
            test::AllocationScope scope;
            ASSERT_TRUE(session.Play(M(token), error)) << error;
            EXPECT_EQ(scope.Count(), 0u) << token;
        }
    }
}

TEST(GameSession, SameSeedAndMovesGiveTheSameGame) {
    Json states[2];
    for (auto& state : states) {
        GameSession session(Config());
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        for (const char* token : {"C0-1", "R0+1", "C1+1"}) {
            if (session.CurrentOutcome() != Outcome::Playing) break;
            ASSERT_TRUE(session.Play(M(token), error)) << error;
        }
        state = session.State();
    }
    EXPECT_EQ(states[0], states[1]);
}

// A start whose merges never end: every block and every refill is one colour.
constexpr const char* kNeverSettles = R"({ "difficulty": 0, "maxMovesCount": 3,
  "goals": [ { "colorType": "red", "value": 1000 } ], "lockedColumnIndexes": [], "lockedRowIndexes": [],
  "blockWidth": 2, "mainField": { "gridSize": { "x": 4, "y": 2 },
    "cells": [ ["red", "red", "red", "red"], ["red", "red", "red", "red"] ] },
  "randomColorMatricesInEmptyBlock": [ { "gridSize": { "x": 2, "y": 2 }, "cells": [ ["red", "red"], ["red", "red"] ] } ] })";

// Whichever of game time and frames runs out first ends the wait, so no frame time makes it long.
TEST(GameSession, ASettleThatNeverEndsStopsAtTheGameTimeOrTheFrameLimit) {
    test::PrefsTestDir dir;
    dir.Write("never.json", kNeverSettles);
    const struct {
        float frameTime;
        const char* says;
        int64_t maxFrames;
    } cases[] = {{1.0f / 60.0f, "did not settle within 120 s of game time", 7300},
                 {0.001f, "did not settle within 30000 frames", 30010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameTime);
        SessionConfig config = Config();
        config.levelFile = dir / "never.json";
        config.frameTime = c.frameTime;
        GameSession session(config);
        std::string error;
        EXPECT_FALSE(session.Start(error));
        EXPECT_EQ(error, (dir / "never.json").string() + ": the start of the level " + c.says);
        EXPECT_LE(session.FramesRun(), c.maxFrames);
    }
    // The one-level list of --level outlives the session; the other tests play the shipped list.
    StaticState::ResetAll();
}

// A bad entry of the level list is named by the settings file and the entry, whatever is wrong
// with the file it names.
TEST(GameSession, ABadLevelListEntryNamesTheSettingsFileAndTheEntry) {
    test::PrefsTestDir dir;
    const auto content = dir.Path() / "content";
    std::filesystem::copy(Config().contentRoot, content, std::filesystem::copy_options::recursive);
    const auto settingsPath = content / "settings" / "GameSettings.json";
    std::ifstream in(settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    const Json shipped = ParseJson(text.str()).value();
    dir.Write("content/levels/broken.json", R"({ "maxMovesCount": 3 })");
    const struct {
        const char* entry;
        std::string expected;
    } cases[] = {
        {"levels/none.json", "field \"levelSettings.levels[2]\": levels/none.json: error: " +
                                 (content / "levels" / "none.json").string() + ": file not found"},
        {"levels/broken.json", "field \"levelSettings.levels[2]\": levels/broken.json: error: difficulty: required "
                               "field is missing"},
    };
    for (const auto& c : cases) {
        Json settings = shipped;
        settings["levelSettings"]["levels"][2] = c.entry;
        std::ofstream(settingsPath) << WriteJson(settings, {.indent = 1});
        SessionConfig config = Config();
        config.contentRoot = content;
        GameSession session(config);
        std::string error;
        EXPECT_FALSE(session.Start(error));
        EXPECT_EQ(error, settingsPath.string() + ": " + c.expected);
        StaticState::ResetAll();
    }
}

// A save as the game writes it (the first level won, so two generations are on disk), then every
// single-bit flip of it: each either reads back the same progress or is found damaged, moved
// aside and the previous generation read. None reads as a silent fresh game.
TEST(GameSession, EverySingleBitFlipOfARealSaveIsHarmlessOrDetected) {
    test::PrefsTestDir dir;
    {
        SessionConfig config = Config();
        config.prefsFile = dir / "prefs.json";
        GameSession session(config);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        for (const char* token : {"R0+1", "R0+1"}) ASSERT_TRUE(session.Play(M(token), error)) << error;
        ASSERT_EQ(session.CurrentOutcome(), Outcome::Won);
        session.Finish();
    }
    const std::string save = dir.Read("prefs.json");
    const std::string previous = dir.Read("prefs.json.prev");
    PrefsTable saved, kept;
    {
        CaptureLogSink quiet;
        Log::SetSink(&quiet);
        saved = FilePrefsBackend(dir.Path()).Values();
        dir.Remove("prefs.json");
        kept = FilePrefsBackend(dir.Path()).Values();
        Log::SetSink(nullptr);
    }
    ASSERT_GT(saved.Size(), 2u) << save;
    ASSERT_FALSE(saved == kept) << "the two generations must differ for the sweep to tell them apart";

    CaptureLogSink log;
    Log::SetSink(&log);
    size_t same = 0, detected = 0;
    for (size_t bit = 0; bit < save.size() * 8; ++bit) {
        std::string flipped = save;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        for (const char* name : {"prefs.json.bad-1", "prefs.json.tmp", "prefs.json.prev.tmp"}) dir.Remove(name);
        dir.Write("prefs.json", flipped);
        dir.Write("prefs.json.prev", previous);
        log.Clear();
        FilePrefsBackend prefs(dir.Path());
        if (prefs.LoadedFrom() == PrefsSource::Main && prefs.Values() == saved) {
            ++same;
            continue;
        }
        EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Previous) << "byte " << bit / 8 << " bit " << bit % 8;
        EXPECT_TRUE(prefs.Values() == kept) << "byte " << bit / 8 << " bit " << bit % 8;
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "is corrupt"), 1u) << log.Joined();
        EXPECT_EQ(dir.Read("prefs.json.bad-1"), flipped);
        ++detected;
        if (::testing::Test::HasFailure()) break;
    }
    Log::SetSink(nullptr);
    ::testing::Test::RecordProperty("flips_reading_the_same", static_cast<int>(same));
    ::testing::Test::RecordProperty("flips_detected", static_cast<int>(detected));
    EXPECT_EQ(same + detected, save.size() * 8);
    EXPECT_GT(detected, 0u);
}

} // namespace
} // namespace wg::sim

namespace wg {
namespace {

// Symbols of every colour on the board's shared materials, 0 where none is drawn.
std::vector<float> BoardSymbols(sim::GameSession& session) {
    std::vector<float> symbols;
    IColorMaterialProvider* provider = session.Board()->ColorMaterialProvider();
    for (int c = 1; c <= 5; ++c)
        symbols.push_back(
            provider->ProvideMaterial(static_cast<JellyColorType>(c))->GetFloat(ColorBlindSymbols::SymbolPropertyID()));
    return symbols;
}

TEST(ColorBlindSymbols, OffByDefaultThenEveryColourCarriesItsSymbolAndTheSwitchPersists) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("wg-cblind-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(prefs);
    sim::SessionConfig config = sim::Config();
    config.prefsFile = prefs;
    {
        sim::GameSession session(config);
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        EXPECT_EQ(BoardSymbols(session), std::vector<float>(5, 0.0f));
        ColorBlindSymbols::Toogle();
        EXPECT_EQ(BoardSymbols(session), (std::vector<float>{1, 2, 3, 4, 5}));
        session.Finish();
    }
    {
        sim::GameSession session(config); // a restart reads the switch back
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        EXPECT_EQ(BoardSymbols(session), (std::vector<float>{1, 2, 3, 4, 5}));
        session.Finish();
    }
    std::filesystem::remove(prefs);
}

} // namespace
} // namespace wg
