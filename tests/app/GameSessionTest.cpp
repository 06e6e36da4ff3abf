#include <gtest/gtest.h>

#include "game/sim/GameSession.h"
#include "engine/core/Resources.h"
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
