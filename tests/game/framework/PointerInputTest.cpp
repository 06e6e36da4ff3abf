/*
 * Plays scripted finger input through the event system, the Touchpad and the InputManager, and
 * checks what game code sees at the far end. Pointer events are logged with their frame number,
 * while a Reader samples the drag axes once per update. Tests call Build first, then alternate
 * between changing the headless input and stepping a frame, since a change is only observed after
 * a step. A second fixture skips that chain and calls the Touchpad's handlers directly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessInput.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/Events.h"
#include "game/framework/InputManager.h"
#include "game/framework/Touchpad.h"
#include "tests/engine/ui/UiFixture.h"

namespace wg {
namespace {

// What the game sees each frame: the pointer events as they are raised and, from an ordinary
// behaviour's update (after the input manager), the drag amounts of that frame.
struct Seen {
    std::string what;
    int64_t frame;
};

class Reader : public Behaviour {
    WG_COMPONENT(Reader)

public:
    std::vector<float> horizontal;
    std::vector<float> vertical;

protected:
    void Update() override {
        horizontal.push_back(InputManager::GetHorizontal());
        vertical.push_back(InputManager::GetVertical());
    }
};

enum class Order { EventSystemFirst, TouchpadFirst };

class PointerInputTest : public test::UiTest {
protected:
    // The order decides whether the event system is created before or after the touchpad; the
    // manager and the reader come after both. The two sensitivities differ so that swapped axes
    // would show up in the results.
    void Build(Order order) {
        if (order == Order::EventSystemFirst) MakeEventSystem();
        ui::Image& area = MakeImage("touch area", {0, 0}, {1080, 1920});
        touchpad = &area.gameObject().AddComponent<Touchpad>();
        touchpad->horizontalSensitivity = 0.5f;
        touchpad->verticalSensitivity = 2.0f;
        if (order == Order::TouchpadFirst) MakeEventSystem();
        manager = &world().CreateObject("InputManager").AddComponent<InputManager>();
        reader = &world().CreateObject("reader").AddComponent<Reader>();
        input = std::make_unique<HeadlessInput>(world());
        Events::PointerDown.Subscribe<&PointerInputTest::OnDown>(this);
        Events::PointerStay.Subscribe<&PointerInputTest::OnStay>(this);
        Events::PointerUp.Subscribe<&PointerInputTest::OnUp>(this);
        Step();
    }
    void TearDown() override {
        // The events are reached without an instance and are not owned by the fixture, so handlers
        // left subscribed would point at a destroyed test object when the next test raises them.
        Events::PointerDown.Unsubscribe<&PointerInputTest::OnDown>(this);
        Events::PointerStay.Unsubscribe<&PointerInputTest::OnStay>(this);
        Events::PointerUp.Unsubscribe<&PointerInputTest::OnUp>(this);
        // The input was built on world(), so it goes before the base fixture is torn down.
        input.reset();
        UiTest::TearDown();
    }

    // The drags in these tests move more than 10 units in their first frame, so the threshold does
    // not hold back the start of the movement.
    void MakeEventSystem() { world().CreateObject("EventSystem").AddComponent<ui::EventSystem>().dragThreshold = 10.0f; }
    int64_t Frame() { return world().Time().frameCount; }
    void OnDown() { seen.push_back({"down", Frame()}); }
    void OnStay() { seen.push_back({"stay", Frame()}); }
    void OnUp() { seen.push_back({"up", Frame()}); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.what);
        return out;
    }
    // Adds up the readings from index from onwards. Tests note the vector's size before a drag and
    // pass it here, which leaves out the frames before it.
    static float Sum(const std::vector<float>& values, std::size_t from) {
        float sum = 0.0f;
        for (std::size_t i = from; i < values.size(); ++i) sum += values[i];
        return sum;
    }

    Touchpad* touchpad = nullptr;
    InputManager* manager = nullptr;
    Reader* reader = nullptr;
    std::unique_ptr<HeadlessInput> input;
    std::vector<Seen> seen;
};

using EventNames = std::vector<std::string>;

// Runs each TEST_P below once per creation order, with the scene already built when the test body
// starts.
class PointerInputOrder : public PointerInputTest, public ::testing::WithParamInterface<Order> {
protected:
    void SetUp() override {
        PointerInputTest::SetUp();
        Build(GetParam());
    }
};

TEST_P(PointerInputOrder, APressHeldForFiveFramesIsOneDownAStayPerFrameAndOneUp) {
    input->Press(0, {500, 500});
    Step();
    const int64_t pressFrame = Frame();
    // With the press seen in frame F, these four steps give the stays in F+1 to F+4, and the
    // release that follows is seen in F+5.
    Step(4);
    input->Release(0);
    Step();
    const int64_t releaseFrame = Frame();
    Step(3);

    EXPECT_EQ(Names(), (EventNames{"down", "stay", "stay", "stay", "stay", "up"}));
    ASSERT_EQ(seen.size(), 6u);
    // No event lags the device, whichever input component the frame runs first.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(seen[i].frame, pressFrame + static_cast<int64_t>(i));
    EXPECT_EQ(seen[5].frame, releaseFrame);
    // Three idle frames after the release the manager still rests in the up state; it does not
    // move on to another one.
    EXPECT_EQ(manager->CurrentStateName(), "InputManagerStatePointerUp");
}

TEST_P(PointerInputOrder, ASteadyDragMovesByItsFullDistance) {
    input->Press(0, {300, 400});
    Step();
    // Taken after the press has been stepped, so index first is the first frame with movement.
    const std::size_t first = reader->horizontal.size();
    for (int i = 0; i < 10; ++i) {
        input->MoveBy(0, {20.0f, 5.0f});
        Step();
    }
    // Every frame of the drag reads its own movement, including frames that repeat the last one.
    ASSERT_EQ(reader->horizontal.size(), first + 10);
    for (std::size_t i = first; i < reader->horizontal.size(); ++i) {
        // 20 units at sensitivity 0.5 and 5 units at 2.0 both give 10.
        EXPECT_FLOAT_EQ(reader->horizontal[i], 10.0f) << "frame " << i - first;
        EXPECT_FLOAT_EQ(reader->vertical[i], 10.0f) << "frame " << i - first;
    }
    EXPECT_FLOAT_EQ(Sum(reader->horizontal, first), 200.0f * 0.5f);
    EXPECT_FLOAT_EQ(Sum(reader->vertical, first), 50.0f * 2.0f);
    // The position is not scaled by sensitivity: ten moves of (20, 5) from (300, 400) end at (500,
    // 450).
    EXPECT_EQ(InputManager::GetPointerPosition(), glm::vec2(500.0f, 450.0f));

    input->Release(0);
    Step(2);
    EXPECT_EQ(InputManager::GetHorizontal(), 0.0f) << "no drag, no movement";
}

INSTANTIATE_TEST_SUITE_P(BothCreationOrders, PointerInputOrder,
                         ::testing::Values(Order::EventSystemFirst, Order::TouchpadFirst),
                         [](const ::testing::TestParamInfo<Order>& param) {
                             return std::string(param.param == Order::EventSystemFirst ? "EventSystemFirst" : "TouchpadFirst");
                         });

TEST_F(PointerInputTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
    Build(Order::EventSystemFirst);
    input->Press(0, {300, 400});
    Step();
    input->Press(1, {700, 900});
    Step();
    // Both fingers are counted, but the followed one stays the finger that pressed first.
    EXPECT_EQ(touchpad->FingerCount(), 2);
    EXPECT_EQ(touchpad->FollowedPointerId(), 0);
    const std::size_t from = reader->horizontal.size();
    input->MoveBy(1, {200.0f, 0.0f}); // only the second finger moves
    Step();
    input->MoveBy(1, {200.0f, 0.0f});
    input->MoveBy(0, {30.0f, 0.0f});
    Step();
    // Finger 0 moved 30 units at 0.5, which gives 15. Had finger 1 counted, its 400 units would
    // have added 200.
    EXPECT_FLOAT_EQ(Sum(reader->horizontal, from), 15.0f) << "only the followed finger drags";
    EXPECT_EQ(InputManager::GetPointerPosition(), glm::vec2(330.0f, 400.0f));

    input->Release(1);
    Step();
    EXPECT_TRUE(InputManager::IsPointerDown()) << "the other finger lifting ends nothing";
    input->Release(0);
    Step();
    input->Press(1, {700, 900}); // a fresh press is followed again
    Step();
    // The four stays are the frames in which finger 1 presses, moves, moves along with finger 0,
    // and lifts. Finger 1's own press and release raise nothing until it presses again after the
    // up.
    EXPECT_EQ(Names(), (EventNames{"down", "stay", "stay", "stay", "stay", "up", "down"}));
    EXPECT_EQ(touchpad->FollowedPointerId(), 1);
    EXPECT_EQ(touchpad->FingerCount(), 1);
}

TEST_F(PointerInputTest, TheFirstFingerLiftingWhileASecondIsDownReleases) {
    Build(Order::EventSystemFirst);
    input->Press(0, {300, 400});
    // Both presses arrive in the same frame; finger 0 is the one followed, and only one down is
    // raised.
    input->Press(1, {700, 900});
    Step();
    input->Release(0);
    Step();
    input->MoveBy(1, {100.0f, 0.0f});
    Step(2);
    EXPECT_EQ(Names(), (EventNames{"down", "up"}));
    EXPECT_FALSE(InputManager::IsPointerDown()) << "a finger that pressed while another was followed is not picked up";
    EXPECT_EQ(InputManager::GetHorizontal(), 0.0f);
    // Finger 1 is still counted as touching although it is not followed, so the count and the
    // pressed state can disagree.
    EXPECT_EQ(touchpad->FingerCount(), 1);
}

TEST_F(PointerInputTest, DisablingTheTouchpadWhilePressedReleasesOnTheNextUpdate) {
    Build(Order::EventSystemFirst);
    input->Press(0, {300, 400});
    Step(2);
    // Switching off drops the pressed state immediately, but the up event waits for the next
    // frame's update. Between the two, IsPointerDown is already false while the last logged event
    // is still a stay.
    touchpad->SetEnabled(false);
    EXPECT_FALSE(InputManager::IsPointerDown()) << "published at once";
    Step();
    EXPECT_EQ(Names(), (EventNames{"down", "stay", "up"}));
    EXPECT_EQ(seen.back().frame, Frame());
}

// The reading rules of the touch area on its own, fed its callbacks directly between frames.
class TouchpadTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pad = &MakeImage("pad", {0, 0}, {1080, 1920}).gameObject().AddComponent<Touchpad>();
        pad->horizontalSensitivity = 3.0f;
        // A negative sensitivity checks that the sign carries through to the reading.
        pad->verticalSensitivity = -1.0f;
    }
    // Fills in just the pointer id and the delta, the two fields these tests vary.
    static ui::PointerEventData At(int pointerId, glm::vec2 delta = {0.0f, 0.0f}) {
        ui::PointerEventData d;
        d.pointerId = pointerId;
        d.delta = delta;
        return d;
    }
    Touchpad* pad = nullptr;
};

TEST_F(TouchpadTest, ReadingAnAxisReturnsTheDragsSinceTheLastReading) {
    pad->OnPointerDown(At(0));
    pad->OnDrag(At(0, {4.0f, 1.0f}));
    pad->OnDrag(At(0, {4.0f, 1.0f})); // the same delta again still moves
    // Reading this flag clears the flag alone; the distance gathered so far is still there for the
    // axis readings below.
    EXPECT_TRUE(pad->IsDraging());
    EXPECT_FALSE(pad->IsDraging()) << "each drag is reported once";
    // Two drags of 4 at sensitivity 3 give 24, and two of 1 at -1 give -2. Each axis is emptied by
    // its own reading, so reading horizontal leaves vertical intact.
    EXPECT_FLOAT_EQ(pad->GetHorizontal(), 24.0f);
    EXPECT_FLOAT_EQ(pad->GetVertical(), -2.0f);
    EXPECT_EQ(pad->GetHorizontal(), 0.0f) << "a second reading with no new drag";
    EXPECT_EQ(pad->GetVertical(), 0.0f);

    pad->OnDrag(At(0, {5.0f, 0.0f}));
    // The unread 5 units, worth 15 after scaling, are dropped here and not carried into the next
    // press.
    pad->OnPointerUp(At(0));
    EXPECT_FALSE(pad->IsPointerDown());
    EXPECT_EQ(pad->GetHorizontal(), 0.0f) << "a release clears what was not read";

    pad->OnDrag(At(0, {5.0f, 0.0f})); // no press: not followed
    pad->OnPointerDown(At(2));
    EXPECT_EQ(pad->GetHorizontal(), 0.0f) << "a press starts from zero";
    EXPECT_TRUE(pad->IsPointerDown());
}

} // namespace
} // namespace wg
