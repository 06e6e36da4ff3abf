/*
 * Drives a headless game session for tests: it configures and boots one, plays written moves and
 * makes taps, and turns what goes wrong into test failures.
 */
#include "tests/support/SessionHelpers.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace wg::test {

sim::SessionConfig ShippedLevel(int level) {
    sim::SessionConfig config;
    config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
    config.levelNumber = level;
    return config;
}

bool PlayMoves(sim::GameSession& session, const std::string& moves) {
    std::string error;
    std::istringstream in(moves);
    std::string token;
    while (in >> token) {
        sim::Move m;
        // Whichever step fails, parsing or playing, fills the error for the one report below; a
        // move that does not parse is not played.
        if (!sim::ParseMove(token, m, error) || !session.Play(m, error)) {
            ADD_FAILURE() << token << ": " << error;
            return false;
        }
    }
    return true;
}

bool BootToStartScreen(sim::GameSession& session) {
    std::string error;
    if (!session.Boot(error)) {
        ADD_FAILURE() << error;
        return false;
    }
    session.Idle(30);
    return true;
}

void TapAt(sim::GameSession& session, glm::vec2 point) {
    // A failed ASSERT returns from this helper only, so the calling test runs on. The idle frame
    // before the release lets the game see the pointer down.
    ASSERT_TRUE(session.ScriptedInput().Press(0, point));
    session.Idle(1);
    ASSERT_TRUE(session.ScriptedInput().Release(0));
    session.Idle(1);
}

void Tap(sim::GameSession& session, const GameObject& object) {
    const ui::RectTransform* rect = ui::RectTransform::Of(object);
    ASSERT_NE(rect, nullptr) << object.Name();
    TapAt(session, rect->ScreenRect().Center());
}

void TapBelowTheBoard(sim::GameSession& session) { TapAt(session, {static_cast<float>(Screen::Width()) * 0.5f, 40.0f}); }

} // namespace wg::test
