/*
 * Feeds scripted pointer input to an event system and checks which objects receive which events,
 * in which order and in which frame. Presses, moves and releases are queued on the headless input
 * and take effect at the next Step, so what is queued between two steps belongs to one frame.
 * Images give the pointer something to hit, while Recorder and Button components on them log what
 * arrives. Recorder also handles drags and Button does not, which decides who owns a gesture once
 * it passes the drag threshold.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/headless/HeadlessInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiFixture.h"

namespace wg {
namespace {

// A copy of the parts of an event that the tests compare, taken during the callback.
struct Received {
    std::string what;
    int pointerId;
    glm::vec2 delta;
    int64_t frame;
};

// Records every pointer event it gets, with the frame it came in.
class Recorder : public Behaviour,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IPointerClickHandler,
                 public ui::IBeginDragHandler,
                 public ui::IDragHandler,
                 public ui::IEndDragHandler {
    WG_COMPONENT(Recorder)
    std::vector<Received> log;
    bool handlesDrag = true;

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& r : log) n += r.what == what ? 1 : 0;
        return n;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& r : log) out.push_back(r.what);
        return out;
    }
    void OnPointerDown(const ui::PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(const ui::PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(const ui::PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(const ui::PointerEventData& e) override { Add("begin", e); }
    void OnDrag(const ui::PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(const ui::PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* what, const ui::PointerEventData& e) {
        log.push_back({what, e.pointerId, e.delta, gameObject().GetWorld().Time().frameCount});
        // Holds for every event delivered: the pressed object is either gone from the data or
        // still active, so no handler is called with a hidden one.
        EXPECT_EQ(e.PressedObject() == nullptr || e.PressedObject()->ActiveInHierarchy(), true);
    }
};

// A button: press, release and click, but no drag.
class Button : public Behaviour,
               public ui::IPointerDownHandler,
               public ui::IPointerUpHandler,
               public ui::IPointerClickHandler {
    WG_COMPONENT(Button)
    std::vector<std::string> log;
    void OnPointerDown(const ui::PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const ui::PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(const ui::PointerEventData&) override { log.push_back("click"); }
};

using Names = std::vector<std::string>;

class EventSystemTest : public test::UiTest {
protected:
    // The threshold is set here because the tests count on 10 pixels: a move of 5 stays a press
    // and a move of 30 becomes a drag.
    void SetUp() override {
        UiTest::SetUp();
        GameObject& es = world().CreateObject("EventSystem");
        events = &es.AddComponent<ui::EventSystem>();
        events->dragThreshold = 10.0f;
        input = std::make_unique<HeadlessInput>(world());
    }
    // The input was built on the world, so it goes before the base fixture takes that down.
    void TearDown() override {
        input.reset();
        UiTest::TearDown();
    }
    // The image is what the pointer hits, and the recorder sits on the same object. An object made
    // later lies above the earlier ones.
    Recorder& MakeRecorder(std::string name, glm::vec2 min, glm::vec2 size, GameObject* parent = nullptr) {
        return MakeImage(std::move(name), min, size, parent).gameObject().AddComponent<Recorder>();
    }

    ui::EventSystem* events = nullptr;
    std::unique_ptr<HeadlessInput> input;
};

TEST_F(EventSystemTest, APressHeldForFiveFramesGivesOneDownOneUpAndAClick) {
    Recorder& pad = MakeRecorder("pad", {0, 0}, {1080, 1920});
    input->Press(0, {500, 500});
    Step();
    // Read after the step, this is the number of the frame that delivered the press.
    const int64_t pressFrame = world().Time().frameCount;
    // Holding still for four more frames must not repeat the press.
    Step(4);
    EXPECT_EQ(pad.Names(), Names{"down"});
    input->Release(0);
    Step();
    // Three idle frames show that nothing trails in after the release.
    Step(3);
    EXPECT_EQ(pad.Names(), (Names{"down", "up", "click"}));
    EXPECT_EQ(pad.log[0].frame, pressFrame);
    // One press frame and four held frames put the release five frames after the press.
    EXPECT_EQ(pad.log[1].frame, pressFrame + 5);
    // A released pointer leaves no data behind.
    EXPECT_EQ(events->PointerData(0), nullptr);
}

TEST_F(EventSystemTest, DragDeltasAddUpToTheDistanceMoved) {
    const struct {
        const char* name;
        float threshold;
        glm::vec2 to;
        float step;
    } cases[] = {
        {"steady horizontal drag", 10.0f, {700, 500}, 20.0f},
        {"slow diagonal drag below the threshold per frame", 10.0f, {530, 460}, 3.0f},
        {"no threshold", 0.0f, {500, 900}, 20.0f},
    };
    for (const auto& c : cases) {
        Recorder& pad = MakeRecorder(c.name, {0, 0}, {1080, 1920});
        events->dragThreshold = c.threshold;
        const glm::vec2 from{500, 500};
        input->Press(0, from);
        Step();
        // The slow case moves 3 pixels a frame, so several frames pass before the 10 pixel
        // threshold is crossed. The first drag delta has to carry that whole distance, or the sum
        // would fall short.
        for (glm::vec2 p : HeadlessInput::DragPath(from, c.to, c.step)) {
            input->MoveTo(0, p);
            Step();
        }
        input->Release(0);
        Step();
        glm::vec2 sum{0.0f};
        for (const auto& r : pad.log)
            if (r.what == "drag") sum += r.delta;
        EXPECT_NEAR(sum.x, c.to.x - from.x, 1e-3f) << c.name;
        EXPECT_NEAR(sum.y, c.to.y - from.y, 1e-3f) << c.name;
        EXPECT_EQ(pad.Count("begin"), 1) << c.name;
        EXPECT_EQ(pad.Count("end"), 1) << c.name;
        // The end of the drag comes after the release and the click.
        EXPECT_EQ(pad.Names().back(), "end") << c.name;
        // The pad covers the whole screen, so it is removed before the next case makes its own.
        world().Destroy(pad.gameObject());
        Step();
    }
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
    const struct {
        const char* name;
        std::vector<glm::vec2> path; // moves after pressing on "ok", before the release
        Names ok;
        Names cancel;
    } cases[] = {
        {"released where pressed", {}, {"down", "up", "click"}, {}},
        {"released over another button", {{700, 100}}, {"down", "up"}, {}},
        {"left and came back", {{700, 100}, {150, 120}}, {"down", "up", "click"}, {}},
        {"released over nothing", {{900, 1500}}, {"down", "up"}, {}},
    };
    for (const auto& c : cases) {
        auto& ok = MakeImage("ok", {100, 100}, {200, 100}).gameObject().AddComponent<Button>();
        auto& cancel = MakeImage("cancel", {600, 50}, {200, 100}).gameObject().AddComponent<Button>();
        // Pointer 3 is used alone, so ids need not start at 0. With no drag handler under it, a
        // move of 550 pixels does not end the press.
        input->Press(3, {150, 150});
        Step();
        for (glm::vec2 p : c.path) {
            input->MoveTo(3, p);
            Step();
        }
        input->Release(3);
        Step();
        EXPECT_EQ(ok.log, c.ok) << c.name;
        EXPECT_EQ(cancel.log, c.cancel) << c.name;
        world().Destroy(ok.gameObject());
        world().Destroy(cancel.gameObject());
        Step();
    }
}

TEST_F(EventSystemTest, ASecondFingerIsFollowedByItsOwnPointerId) {
    Recorder& left = MakeRecorder("left", {0, 0}, {540, 1920});
    Recorder& right = MakeRecorder("right", {540, 0}, {540, 1920});
    input->Press(0, {100, 500});
    Step();
    // This frame carries two fingers at once: the second goes down while the first starts its
    // drag.
    input->Press(1, {800, 500});
    input->MoveTo(0, {140, 500});
    Step();
    input->MoveTo(1, {800, 560});
    input->Release(0);
    Step();
    input->Release(1);
    Step();
    // The same object takes both press and drag here, so the click still comes although the finger
    // moved 40 pixels.
    ASSERT_EQ(left.Names(), (Names{"down", "begin", "drag", "up", "click", "end"}));
    ASSERT_EQ(right.Names(), (Names{"down", "begin", "drag", "up", "click", "end"}));
    for (const auto& r : left.log) EXPECT_EQ(r.pointerId, 0) << r.what;
    for (const auto& r : right.log) EXPECT_EQ(r.pointerId, 1) << r.what;
    EXPECT_EQ(left.log[2].delta, glm::vec2(40, 0));
    EXPECT_EQ(right.log[2].delta, glm::vec2(0, 60));
    // Entry 3 on the left is "up" and entry 0 on the right is "down", one step apart.
    EXPECT_EQ(left.log[3].frame, right.log[0].frame + 1) << "the first finger lifts while the second is down";
}

TEST_F(EventSystemTest, PressGoesToTheTopmostHandlerAndGraphicsWithoutOneBlock) {
    // Made first, the pad lies below the panel and the icon and gets only what they let through.
    Recorder& pad = MakeRecorder("pad", {0, 0}, {1080, 1920});
    GameObject& panel = MakeImage("panel", {0, 0}, {500, 500}).gameObject(); // no handler
    ui::Image& icon = MakeImage("icon", {10, 10}, {50, 50}, &panel);
    Recorder& row = panel.AddComponent<Recorder>();
    // The icon has no handler: its parent's is found.
    input->Press(0, {20, 20});
    Step();
    input->Release(0);
    Step();
    EXPECT_EQ(row.Names(), (Names{"down", "up", "click"}));
    EXPECT_EQ(pad.Names(), Names{});

    // Remove the parent's handler: the panel still covers the pad.
    row.SetEnabled(false);
    input->Press(0, {20, 20});
    Step();
    input->Release(0);
    Step();
    EXPECT_EQ(pad.Names(), Names{});

    // Let the panel's hits through: the pad gets them.
    icon.raycastTarget = false;
    // Both have to let go, since the icon and the panel each cover (20, 20). The row is still
    // disabled and plays no part.
    panel.GetComponent<ui::Image>()->raycastTarget = false;
    input->Press(0, {20, 20});
    Step();
    input->Release(0);
    Step();
    EXPECT_EQ(pad.Names(), (Names{"down", "up", "click"}));
}

TEST_F(EventSystemTest, ADragOnAParentTakesThePressAwayFromAButton) {
    // The item takes the press and has no drag handler, so a drag falls to the list, its parent.
    // That is why the list logs no "down".
    Recorder& list = MakeRecorder("list", {0, 0}, {1080, 1920});
    auto& item = MakeImage("item", {100, 100}, {300, 100}, &list.gameObject()).gameObject().AddComponent<Button>();
    input->Press(0, {150, 150});
    Step();
    input->MoveTo(0, {150, 155}); // below the threshold: still a press
    Step();
    EXPECT_EQ(item.log, Names{"down"});
    input->MoveTo(0, {150, 180});
    Step();
    // At 30 pixels from the press the drag starts, and the item gets its "up" at once, with the
    // finger still on the screen.
    EXPECT_EQ(item.log, (Names{"down", "up"}));
    input->MoveTo(0, {150, 150});
    // The finger is back over the item in the same frame as the release. The list gets this last
    // move as a second drag before the end.
    input->Release(0);
    Step();
    EXPECT_EQ(item.log, (Names{"down", "up"})) << "no click after the drag took over";
    EXPECT_EQ(list.Names(), (Names{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(list.log[1].delta, glm::vec2(0, 30)) << "the first drag covers the way from the press";
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClicks) {
    auto& ok = MakeImage("ok", {100, 100}, {200, 100}).gameObject().AddComponent<Button>();
    input->Press(0, {150, 150});
    // Both calls come before one step, so the press must not be lost because the pointer is
    // already up when the frame looks at it.
    input->Release(0);
    Step();
    EXPECT_EQ(ok.log, (Names{"down", "up", "click"}));
}

TEST_F(EventSystemTest, ObjectHiddenDuringAPressGetsNothingMore) {
    Recorder& pad = MakeRecorder("pad", {0, 0}, {1080, 1920});
    input->Press(0, {500, 500});
    Step();
    // Hiding the pad ends its press for good: neither the move and release while it is hidden nor
    // showing it again brings an "up", a drag or a click.
    pad.gameObject().SetActive(false);
    input->MoveTo(0, {600, 600});
    Step();
    input->Release(0);
    Step();
    pad.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(pad.Names(), Names{"down"});
    EXPECT_EQ(events->PointerData(0), nullptr);
}

TEST_F(EventSystemTest, DisabledEventSystemDeliversNothingAndForgetsPresses) {
    Recorder& pad = MakeRecorder("pad", {0, 0}, {1080, 1920});
    input->Press(0, {500, 500});
    Step();
    events->SetEnabled(false);
    // This release falls while the system is off and is never delivered, not even later.
    input->Release(0);
    Step();
    events->SetEnabled(true);
    input->Press(0, {500, 500});
    Step();
    // The second "down" shows that the first press was dropped when the system went off. Had it
    // been kept, an "up" would stand between the two.
    EXPECT_EQ(pad.Names(), (Names{"down", "down"}));
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_EQ(ui::EventSystem::Current(), events);
}

} // namespace
} // namespace wg
