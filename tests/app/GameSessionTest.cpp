#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game/sim/GameSession.h"
#include "engine/core/Resources.h"
#include "game/board/ColorBlindSymbols.h"
#include "game/board/JellyBlocksController.h"
#include "game/presentation/IColorMaterialProvider.h"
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

TEST(GameSession, SameSeedAndMovesGiveTheSameGame) {
    nlohmann::json states[2];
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

} // namespace
} // namespace wg::sim

namespace wg {
namespace {

// Symbols of every colour on the board's shared materials, 0 where none is drawn.
std::vector<float> BoardSymbols(sim::GameSession& session) {
    std::vector<float> symbols;
    IColorMaterialProvider* provider = session.Board()->ColorMaterialProvider();
    for (int c = 1; c <= 5; ++c)
        symbols.push_back(provider->ProvideMaterial(static_cast<JellyColorType>(c))->GetFloat(ColorBlindSymbols::SymbolPropertyID()));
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
