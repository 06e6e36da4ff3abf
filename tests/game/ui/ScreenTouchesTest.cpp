// Who takes a touch in the whole headless game: the board's touch area while a level is played
// (the start screen only listens), the win and fail screens once shown, and their buttons where
// they are drawn.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "game/framework/Touchpad.h"
#include "game/sim/GameSession.h"
#include "game/ui/buttons/BaseButton.h"
#include "game/ui/screens/FailScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "tests/support/SessionHelpers.h"

namespace wg::sim {
namespace {

// The behaviour of type T that owns what a touch at `point` hits, walking up from the topmost hit.
template <class T>
T* Taker(World& world, glm::vec2 point) {
    for (GameObject* o = ui::UiRaycaster::RaycastTop(world, point); o;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

glm::vec2 Centre() { return {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f}; }

glm::vec2 CentreOf(const BaseButton& button) {
    return button.gameObject().GetComponent<ui::RectTransform>()->ScreenRect().Center();
}

TEST(ScreenTouches, TheBoardTakesTouchesInPlayAndTheWinScreenOnceItShows) {
    GameSession session(test::ShippedLevel(3));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    World& world = session.GetWorld();
    EXPECT_NE(Taker<Touchpad>(world, Centre()), nullptr) << "in play a touch on the board reaches the touch area";
    ASSERT_TRUE(test::PlayMoves(session, "C1-1 R1+1")); // the shipped solution
    session.Idle(120);
    EXPECT_EQ(Taker<Touchpad>(world, Centre()), nullptr) << "the win screen covers the board";
    auto* win = world.FindObjectOfType<WinScreen>();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->nextButton, nullptr);
    EXPECT_EQ(Taker<BaseButton>(world, CentreOf(*win->nextButton)), win->nextButton) << "Next takes the touch where it is drawn";
}

TEST(ScreenTouches, TheFailScreenCoversTheBoardAndRetryTakesItsTouch) {
    GameSession session(test::ShippedLevel(4));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_TRUE(test::PlayMoves(session, "C0+1 C0-1 C0+1 C0-1 C0+1 C0-1 C0+1 C0-1"));
    ASSERT_EQ(session.CurrentOutcome(), Outcome::Lost);
    session.Idle(180);
    World& world = session.GetWorld();
    EXPECT_EQ(Taker<Touchpad>(world, Centre()), nullptr);
    auto* fail = world.FindObjectOfType<FailScreen>();
    ASSERT_NE(fail, nullptr);
    ASSERT_NE(fail->retryButton, nullptr);
    EXPECT_EQ(Taker<BaseButton>(world, CentreOf(*fail->retryButton)), fail->retryButton);
}

} // namespace
} // namespace wg::sim
