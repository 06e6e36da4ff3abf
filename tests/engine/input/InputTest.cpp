/*
 * Checks how pointer and key events given between frames become the state that Input reports. A
 * test gives events to a HeadlessInput script, or posts them straight to Input, then calls Step()
 * to run a frame and reads the result. Nothing shows in Input until that Step(), so the order of
 * events and steps is what is being tested. The last test needs no world and checks only the
 * points of a drag path.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessInput.h"
#include "engine/input/Input.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class InputTest : public test::WorldTest {
protected:
    // Built on first use and then kept for the whole test, so pointers pressed through one call
    // are still held in the next.
    HeadlessInput& script() {
        if (!_script) _script = std::make_unique<HeadlessInput>(world());
        return *_script;
    }
    void TearDown() override {
        // The script was built on world(), so it goes before the base fixture tears down.
        _script.reset();
        WorldTest::TearDown();
    }

private:
    std::unique_ptr<HeadlessInput> _script;
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOneFrameAtATime) {
    script().Press(7, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "nothing changes before the next frame";
    const struct {
        const char* name;
        // A plain function pointer, which the lambdas below fit because they capture nothing; the
        // script comes in as the argument.
        void (*act)(HeadlessInput&);
        int count;
        TouchPhase phase;
        glm::vec2 position, delta;
        bool down, up, pressed;
    } frames[] = {
        {"pressed", [](HeadlessInput&) {}, 1, TouchPhase::Began, {100, 200}, {0, 0}, true, false, true},
        {"held still", [](HeadlessInput&) {}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}, false, false, true},
        {"two moves in one frame", [](HeadlessInput& s) { s.MoveBy(7, {5, 0}); s.MoveBy(7, {5, 3}); }, 1,
         TouchPhase::Moved, {110, 203}, {10, 3}, false, false, true},
        {"released", [](HeadlessInput& s) { s.Release(7); }, 1, TouchPhase::Ended, {110, 203}, {0, 0}, false, true,
         false},
    };
    // The rows are consecutive frames of one touch, so their order matters. The first does nothing
    // because the press is already waiting. The two moves add up within a frame: (100, 200) + (5,
    // 0) + (5, 3) gives (110, 203) with a delta of (10, 3).
    for (const auto& f : frames) {
        f.act(script());
        Step();
        ASSERT_EQ(Input::TouchCount(), f.count) << f.name;
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.pointerId, 7) << f.name;
        EXPECT_EQ(t.phase, f.phase) << f.name;
        EXPECT_EQ(t.position, f.position) << f.name;
        EXPECT_EQ(t.deltaPosition, f.delta) << f.name;
        EXPECT_EQ(t.pressPosition, glm::vec2(100, 200)) << f.name;
        EXPECT_EQ(Input::GetPointerDown(7), f.down) << f.name;
        EXPECT_EQ(Input::GetPointerUp(7), f.up) << f.name;
        EXPECT_EQ(Input::IsPressed(7), f.pressed) << f.name;
    }
    // The ended touch was still listed in its release frame; one more frame removes it.
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(110, 203)) << "the last position is kept";
}

TEST_F(InputTest, AQuickTapInsideOneFrameIsStillSeen) {
    script().Press(0, {10, 10});
    script().Release(0);
    // Press and release land in the same frame, so down and up are both true while the pointer no
    // longer counts as pressed.
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetPointerDown(0));
    EXPECT_TRUE(Input::GetPointerUp(0));
    EXPECT_FALSE(Input::IsPressed(0));
}

TEST_F(InputTest, ASecondPressInTheSameFrameWaitsForTheNext) {
    script().Press(0, {10, 10});
    script().Release(0);
    script().Press(0, {20, 20});
    Step();
    // This frame shows only the first tap; the press at (20, 20) begins in the next one.
    EXPECT_TRUE(Input::GetPointerUp(0));
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetPointerDown(0));
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 20));
    Step();
    EXPECT_TRUE(Input::IsPressed(0));
    EXPECT_FALSE(Input::GetPointerDown(0));
}

TEST_F(InputTest, FingersAreCountedAndTheOldestLeads) {
    script().Press(0, {100, 100});
    Step();
    script().Press(1, {200, 200});
    script().Press(2, {300, 300});
    Step();
    EXPECT_EQ(Input::TouchCount(), 3);
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 100));
    script().Release(0);
    Step();
    EXPECT_EQ(Input::TouchCount(), 3) << "an ending touch is listed in its last frame";
    Step();
    EXPECT_EQ(Input::TouchCount(), 2);
    // With pointer 0 gone, the lead passes to pointer 1, the next oldest.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 200));
    EXPECT_TRUE(Input::AnyPointerPressed());
}

TEST_F(InputTest, KeysGoDownForOneFrame) {
    script().KeyDown(KeyCode::D);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    script().KeyUp(KeyCode::D);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count)) << "out of range reads as up";
}

TEST_F(InputTest, InconsistentPlatformEventsAreDroppedWithAWarning) {
    // Posted straight to Input, because the script refuses such sequences itself. Only the first
    // press of pointer 6 survives, hence the single touch.
    Input::PostPointerMove(world(), 4, {1, 1});
    Input::PostPointerUp(world(), 5, {1, 1});
    Input::PostPointerDown(world(), 6, {1, 1});
    Input::PostPointerDown(world(), 6, {2, 2});
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "move of pointer 4 dropped"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "release of pointer 5 dropped"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "second press of pointer 6 dropped"), 1u);
    // An index out of range gives a touch with id 0, which is also a usable pointer id, so the id
    // alone does not tell a caller that the touch is missing.
    EXPECT_EQ(Input::GetTouch(3).pointerId, 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "index 3 out of range"), 1u);
}

TEST_F(InputTest, ACancelledPointerEndsWhereItWas) {
    script().Press(2, {50, 60});
    Step();
    script().Cancel(2);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // A cancel also counts as pointer up, so code that waits for the release still gets it; only
    // the phase tells the two apart.
    EXPECT_TRUE(Input::GetPointerUp(2));
}

TEST_F(InputTest, TheScriptRefusesWhatNoFingerCanDo) {
    EXPECT_FALSE(script().Press(0, {-1, 100}));
    EXPECT_FALSE(script().Press(0, {100, 1921}));
    EXPECT_FALSE(script().MoveTo(0, {10, 10}));
    EXPECT_FALSE(script().Release(0));
    EXPECT_TRUE(script().Press(0, {1080, 1920})) << "the far corner is on the screen";
    EXPECT_FALSE(script().Press(0, {10, 10}));
    EXPECT_FALSE(script().MoveTo(0, {NAN, 10}));
    // One error for each of the six refused calls; the accepted press adds none, and the refused
    // ones leave pointer 0 held.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    EXPECT_TRUE(script().IsHeld(0));
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST(HeadlessInput, DragPathStepsEvenlyAndEndsOnTheTarget) {
    const struct {
        glm::vec2 from, to;
        float step;
        size_t points;
    } cases[] = {
        {{0, 0}, {100, 0}, 20, 5}, {{0, 0}, {0, -50}, 20, 3}, {{0, 0}, {3, 4}, 20, 1}, {{5, 5}, {5, 5}, 20, 0},
    };
    // The count is the distance divided by the step, rounded up: 50 / 20 gives 3 points, and a
    // length of 5 still gives 1. The start is not part of the path, so a drag that goes nowhere is
    // empty.
    for (const auto& c : cases) {
        const auto path = HeadlessInput::DragPath(c.from, c.to, c.step);
        ASSERT_EQ(path.size(), c.points);
        if (path.empty()) continue;
        EXPECT_EQ(path.back(), c.to);
        glm::vec2 prev = c.from;
        for (glm::vec2 p : path) {
            // The small margin allows for float rounding in the steps; the end point above must
            // match exactly.
            EXPECT_LE(glm::length(p - prev), c.step + 1e-3f);
            prev = p;
        }
    }
}

} // namespace
} // namespace wg
