/*
 * Checks the life of a CanvasElement: how CanvasManager wires it to game events at scene start,
 * how showing and hiding run their hooks, and how world points map onto the canvas. Probe elements
 * write each hook with its frame number into a list owned by the fixture, so a test can compare
 * the order and the timing of a transition in one step. The scene is built and stepped once before
 * each test, which leaves every element subscribed and hidden. From there the tests call elements
 * directly or raise the game events they listen to, and advance time only by stepping.
 */
#include "game/ui/CanvasElement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/flow/GameEvents.h"
#include "game/ui/CanvasManager.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// Records its hooks as "hook@frame", frames counted from the test's own zero.
class ProbeScreen : public CanvasElement {
    WG_COMPONENT(ProbeScreen)

public:
    std::vector<std::string>* log = nullptr;
    int64_t frameZero = 0;
    int subscribeCount = 0;
    // A pointer to a counter in the fixture, because the last unsubscription comes while the
    // element is being destroyed and the test reads the count afterwards.
    int* unsubscribeTally = nullptr; // outlives the element
    bool awakeWhenSubscribed = false;
    bool activeAtFinishHiding = false;

    void Subscribe() override {
        ++subscribeCount;
        // Noted at the moment of subscription, since elements are hidden again before a test can
        // look.
        awakeWhenSubscribed = IsAwake() && gameObject().ActiveSelf();
        GameEvents::GameSucceed.Subscribe<&CanvasElement::Show>(this);
        GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::Hide>(this);
    }
    void Unsubscribe() override {
        if (unsubscribeTally) ++*unsubscribeTally;
        GameEvents::GameSucceed.Unsubscribe<&CanvasElement::Show>(this);
        GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::Hide>(this);
    }

protected:
    void OnStartShowing() override { Record("start-show"); }
    void OnFinishShowing() override { Record("finish-show"); }
    void OnStartHiding() override { Record("start-hide"); }
    void OnFinishHiding() override {
        // Taken inside the hook, as the object is already inactive by the time the test regains
        // control.
        activeAtFinishHiding = gameObject().ActiveSelf();
        Record("finish-hide");
    }

private:
    void Record(const char* hook) {
        if (log) log->push_back(std::string(hook) + "@" + std::to_string(gameObject().GetWorld().Time().frameCount - frameZero));
    }
};

constexpr float kFrame = 0.1f; // delays below avoid multiples of it, so no case sits on a boundary

// The UI canvas with three screens, built as a scene so that the canvas wakes before its children,
// as it does in the game: "hud" and "win" active as designed, "popup" inactive and nested in "win".
class CanvasElementTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Fixes the centre of the screen at (540, 960), the point the camera test expects for
        // something straight ahead.
        ui::SetScreenSize({1080.0f, 1920.0f});
        world().RegisterScene(1, "Main", [this](World& w, Scene&) {
            GameObject& root = w.CreateObject("Canvas");
            root.AddComponent<ui::RectTransform>();
            root.AddComponent<ui::Canvas>();
            manager = &root.AddComponent<CanvasManager>();
            hud = &MakeScreen(w, "hud", root);
            win = &MakeScreen(w, "win", root);
            popup = &MakeScreen(w, "popup", win->gameObject());
            // Switched off while the scene is still being built, so this element does not wake at
            // scene start and covers the case of a subscriber that has never been awake.
            popup->gameObject().SetActive(false);
        });
        world().LoadScene(1, LoadSceneMode::Single);
        Step(1, kFrame);
    }

    ProbeScreen& MakeScreen(World& w, const char* name, GameObject& parent) {
        GameObject& o = w.CreateObject(name, &parent.transform());
        o.AddComponent<ui::RectTransform>();
        auto& s = o.AddComponent<ProbeScreen>();
        s.log = &hooks;
        s.unsubscribeTally = &unsubscribes;
        return s;
    }

    // Frames in the hook log count from the frame in which this is called.
    void StartClock() {
        // The elements share one zero, and clearing the list drops hooks from earlier steps, so
        // every case begins at frame 0.
        for (ProbeScreen* s : {hud, win, popup}) s->frameZero = world().Time().frameCount;
        hooks.clear();
    }

    std::vector<std::string> hooks;
    int unsubscribes = 0;
    CanvasManager* manager = nullptr;
    ProbeScreen* hud = nullptr;
    ProbeScreen* win = nullptr;
    ProbeScreen* popup = nullptr;
};

using Hooks = std::vector<std::string>;

TEST_F(CanvasElementTest, SceneStartSubscribesEveryElementOnceAndLeavesAllHidden) {
    for (ProbeScreen* s : {hud, win, popup}) {
        EXPECT_FALSE(s->IsShown()) << s->gameObject().Name();
        EXPECT_EQ(s->subscribeCount, 1) << s->gameObject().Name();
        // The right side is true for "hud" and "win" and false for "popup", so one line demands
        // the manager from the first two and its absence from the third.
        EXPECT_EQ(s->GetCanvasManager() == manager, s != popup)
            << "an element under a hidden parent wakes only when first shown";
    }
    EXPECT_TRUE(hud->awakeWhenSubscribed) << "an element active as designed is awake while it subscribes";
    EXPECT_TRUE(win->awakeWhenSubscribed);
    // The list includes the inactive nested element and puts a parent before its child.
    EXPECT_EQ(manager->CanvasElements(), (std::vector<CanvasElement*>{hud, win, popup}));
    EXPECT_TRUE(hooks.empty()) << "wiring runs no show or hide hooks";

    GameEvents::GameSucceed.Call();
    EXPECT_TRUE(hud->IsShown());
    EXPECT_TRUE(win->IsShown());
    EXPECT_TRUE(popup->IsShown()) << "its own flag, whatever its parent's";

    world().Destroy(manager->gameObject());
    Step(1, kFrame);
    // Three elements, three calls: an element that unsubscribed both on its own and through the
    // manager would push the count to 4.
    EXPECT_EQ(unsubscribes, 3) << "each element once, the never-woken one included";
    EXPECT_EQ(GameEvents::GameSucceed.SubscriberCount(), 0);
    EXPECT_EQ(GameEvents::AfterGenerationReset.SubscriberCount(), 0);
}

TEST_F(CanvasElementTest, AnElementDestroyedOnItsOwnLeavesNoSubscription) {
    world().Destroy(hud->gameObject());
    Step(1, kFrame);
    EXPECT_EQ(GameEvents::GameSucceed.SubscriberCount(), 2);
    // A subscription left behind by the destroyed element would make this call reach a freed
    // object.
    GameEvents::GameSucceed.Call();
    EXPECT_EQ(manager->CanvasElements(), (std::vector<CanvasElement*>{win, popup}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

// One scripted case: operations on "hud", frames stepped in between, the hooks expected.
struct Op {
    // The frame count matters for Frames only; the other kinds run at once, without moving time,
    // so neighbouring operations share a frame number.
    enum Kind { Show, Hide, InstantShow, InstantHide, Frames } kind;
    int frames = 0;
};

// Describes one run from a hidden "hud". The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct TransitionCase {
    const char* name;
    float showTime;
    float hideTime;
    float timeScale;
    std::vector<Op> ops;
    // For example, a hide of 0.25 s begun at frame 1 ends at frame 4. If a show of zero length
    // turns that hide round at frame 1, "finish-show@2" takes its place and no "finish-hide" may
    // follow.
    Hooks expected;
    bool shownAtEnd;
};

Op Wait(int frames) { return {Op::Frames, frames}; }

class CanvasElementTransitions : public CanvasElementTest, public ::testing::WithParamInterface<TransitionCase> {};

// Sets the times, starts the frame count, plays the operations in order and compares the whole
// list of hooks. Comparing the full list also catches hooks that run twice or belong to a
// transition that was cancelled.
TEST_P(CanvasElementTransitions, HooksRunAtTheirFrames) {
    const TransitionCase& c = GetParam();
    hud->showTime = c.showTime;
    hud->hideTime = c.hideTime;
    // Transitions must not depend on the time scale: the case with scale 0 expects the same frames
    // as the one with scale 1 and equal times, with the show ending at 3 and the hide at 3 + 5 =
    // 8.
    Time::SetTimeScale(c.timeScale);
    StartClock();
    for (const Op& op : c.ops) {
        switch (op.kind) {
        case Op::Show: hud->Show(); break;
        case Op::Hide: hud->Hide(); break;
        case Op::InstantShow: hud->InstantShow(); break;
        case Op::InstantHide: hud->InstantHide(); break;
        case Op::Frames: Step(op.frames, kFrame); break;
        }
    }
    EXPECT_EQ(hooks, c.expected);
    EXPECT_EQ(hud->IsShown(), c.shownAtEnd);
    // Skips the case that hides an element already hidden: no hook runs there, so the flag was
    // never written and is still false.
    if (!c.shownAtEnd && !hooks.empty()) {
        EXPECT_TRUE(hud->activeAtFinishHiding) << "deactivation follows OnFinishHiding";
    }
}

// With frames of 0.1 s a delay of 0.25 s ends 3 frames after the call (0.25, 0.15, 0.05, then below 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasElementTransitions,
    ::testing::Values(
        TransitionCase{"ZeroShowTimeFinishesNextFrame", 0.0f, 0.0f, 1.0f, {{Op::Show}, Wait(1)},
                       {"start-show@0", "finish-show@1"}, true},
        TransitionCase{"NegativeShowTimeFinishesInsideTheCall", -1.0f, 0.0f, 1.0f, {{Op::Show}},
                       {"start-show@0", "finish-show@0"}, true},
        TransitionCase{"ShowAndHideWaitTheirTimes", 0.25f, 0.45f, 1.0f, {{Op::Show}, Wait(3), {Op::Hide}, Wait(5)},
                       {"start-show@0", "finish-show@3", "start-hide@3", "finish-hide@8"}, false},
        // A show asked for during a hide animation is never lost: the hide turns round.
        TransitionCase{"ShowWhileHidingTurnsTheHideRound", 0.0f, 0.25f, 1.0f,
                       {{Op::InstantShow}, {Op::Hide}, Wait(1), {Op::Show}, {Op::InstantShow}, Wait(4)},
                       {"start-show@0", "finish-show@0", "start-hide@0", "start-show@1", "finish-show@2"}, true},
        TransitionCase{"InstantShowWhileHidingShowsAtOnce", 0.0f, 0.25f, 1.0f,
                       {{Op::InstantShow}, {Op::Hide}, Wait(1), {Op::InstantShow}, Wait(4)},
                       {"start-show@0", "finish-show@0", "start-hide@0", "start-show@1", "finish-show@1"}, true},
        TransitionCase{"HideWhileShowingDropsTheShowEnd", 0.25f, 0.25f, 1.0f, {{Op::Show}, Wait(1), {Op::Hide}, Wait(5)},
                       {"start-show@0", "start-hide@1", "finish-hide@4"}, false},
        TransitionCase{"InstantHideWhileHidingStartsTheHideAgain", 0.0f, 0.25f, 1.0f,
                       {{Op::InstantShow}, {Op::Hide}, Wait(1), {Op::InstantHide}, Wait(5)},
                       {"start-show@0", "finish-show@0", "start-hide@0", "start-hide@1", "finish-hide@1"}, false},
        TransitionCase{"HideWhenHiddenDoesNothing", 0.0f, 0.0f, 1.0f, {{Op::Hide}, {Op::InstantHide}, Wait(2)}, {},
                       false},
        TransitionCase{"ShowAgainAfterAHideCompleted", 0.0f, 0.0f, 1.0f,
                       {{Op::InstantShow}, {Op::InstantHide}, {Op::Show}, Wait(1)},
                       {"start-show@0", "finish-show@0", "start-hide@0", "finish-hide@0", "start-show@0", "finish-show@1"},
                       true},
        TransitionCase{"TimeScaleZeroDoesNotHoldTransitions", 0.25f, 0.45f, 0.0f,
                       {{Op::Show}, Wait(3), {Op::Hide}, Wait(5)},
                       {"start-show@0", "finish-show@3", "start-hide@3", "finish-hide@8"}, false}),
    [](const ::testing::TestParamInfo<TransitionCase>& param) { return std::string(param.param.name); });

TEST_F(CanvasElementTest, WorldPointsMapOntoTheCanvasAsSeenByTheMainCamera) {
    GameObject& cameraObject = world().CreateObject("Main Camera");
    // The mapping finds its camera through this tag; the next test shows what happens when there
    // is none.
    cameraObject.SetTag(Camera::kMainCameraTag);
    Camera& camera = cameraObject.AddComponent<Camera>();
    hud->InstantShow();

    const glm::vec3 ahead = hud->GetRectWorldSpacePositionFromWorldSpacePoint({0.0f, 0.0f, 10.0f});
    EXPECT_NEAR(ahead.x, 540.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-3f);
    EXPECT_EQ(ahead.z, 0.0f);

    // Behind the camera and to its right: moved to just in front of the camera plane, still right.
    const glm::vec3 behind{1.0f, 0.0f, -10.0f};
    const glm::vec3 fixed = CanvasManager::FixWorldSpacePositionOnCameraPlane(behind, camera);
    EXPECT_NEAR(fixed.x, 1.0f, 1e-5f);
    EXPECT_NEAR(fixed.z, 0.1f, 1e-5f);
    const glm::vec3 mapped = hud->GetRectWorldSpacePositionFromWorldSpacePoint(behind);
    // Projecting a point behind the camera divides by a negative depth, which swaps left and
    // right. Moving the point in front first keeps it on the right half, beyond 540.
    EXPECT_GT(mapped.x, 540.0f) << "not the mirrored position";
    // The element's method gives the same result as correcting the point and then asking the
    // manager, so the correction is already included for callers of the element.
    EXPECT_EQ(mapped, manager->GetRectWorldSpacePositionFromWorldSpacePoint(camera, fixed));

    const glm::vec3 inFront{1.0f, 2.0f, 5.0f};
    // A point already ahead of the camera comes back unchanged, hence the exact comparison.
    EXPECT_EQ(CanvasManager::FixWorldSpacePositionOnCameraPlane(inFront, camera), inFront);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(CanvasElementTest, WithoutACameraTheMappingSaysSoInsteadOfCrashing) {
    // The caller gets the zero vector and a single error that names the tag to look for.
    EXPECT_EQ(hud->GetRectWorldSpacePositionFromWorldSpacePoint({0.0f, 0.0f, 10.0f}), glm::vec3(0.0f));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Joined().find("MainCamera"), std::string::npos) << log.Joined();
}

} // namespace
} // namespace wg
