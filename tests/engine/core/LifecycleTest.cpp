/*
 * Checks the order in which the world calls behaviours and how object lifetime, scenes and
 * transforms act around it. Probe components append each callback to one shared trace; a test
 * changes the world, advances it with Step, then takes the trace and compares it with the expected
 * sequence. Taking it also empties it, so an expectation covers just what happened since the
 * previous Take. The transform tests at the end use computed positions instead of the trace.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// Shared by all probes, so calls from different objects land in one list in the order they ran.
std::vector<std::string> g_trace;

// Records its callbacks as "label.Callback", which lets one list show both who was called and
// when.
class Probe : public Behaviour {
    WG_COMPONENT(Probe)
    std::string label = "p";
    // Gives the template test a container whose contents a shallow copy would share.
    std::vector<int> payload;

protected:
    void Awake() override { g_trace.push_back(label + ".Awake"); }
    void OnEnable() override { g_trace.push_back(label + ".OnEnable"); }
    void Start() override { g_trace.push_back(label + ".Start"); }
    void Update() override { g_trace.push_back(label + ".Update"); }
    void LateUpdate() override { g_trace.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(label + ".OnDestroy"); }
};

// Moves its update to the input phase and inherits the logging, so it differs from Probe just in
// when it is called.
class InputProbe : public Probe {
    WG_COMPONENT(InputProbe)
protected:
    UpdatePhase Phase() const override { return UpdatePhase::Input; }
};

class LifecycleTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Cleared after the base setup and before each test, because the trace is global and would
        // otherwise carry over.
        g_trace.clear();
    }
    Probe& AddProbe(GameObject& o, std::string label) {
        auto& p = o.AddComponent<Probe>();
        // The label is set after AddComponent returns, so a callback that runs inside that call is
        // logged under the default "p". Tests that check Awake by label add the probe to an
        // inactive object, or discard the early entries with Take.
        p.label = std::move(label);
        return p;
    }
    std::vector<std::string> Take() {
        auto t = g_trace;
        g_trace.clear();
        return t;
    }
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableRunInsideActivationStartBeforeFirstUpdate) {
    GameObject& parent = world().CreateObject("parent");
    // With the parent inactive, the probes can be added and labelled before any callback runs.
    parent.SetActive(false);
    GameObject& child = world().CreateObject("child", &parent.transform());
    auto& a = parent.AddComponent<Probe>();
    a.label = "a";
    auto& b = child.AddComponent<Probe>();
    b.label = "b";
    EXPECT_EQ(Take(), Trace{});

    parent.SetActive(true);
    // Each object finishes Awake and OnEnable before its child begins; the Awake calls are not
    // gathered first.
    EXPECT_EQ(Take(), (Trace{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());

    Step();
    // Both Start calls come before the first Update, so an Update may rely on what another
    // object's Start prepared.
    EXPECT_EQ(Take(), (Trace{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotWakeAgain) {
    GameObject& parent = world().CreateObject("parent");
    GameObject& child = world().CreateObject("child", &parent.transform());
    AddProbe(parent, "a");
    AddProbe(child, "b");
    Step();
    Take();
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Trace{"a.OnDisable", "b.OnDisable"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child keeps its own flag while the parent switches it off, which is how it comes back
    // when only the parent is reactivated.
    EXPECT_TRUE(child.ActiveSelf());
    Step();
    EXPECT_EQ(Take(), Trace{});
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakenedButNotEnabled) {
    GameObject& o = world().CreateObject("o");
    o.SetActive(false);
    auto& p = AddProbe(o, "a");
    p.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(Take(), Trace{"a.Awake"});
    Step();
    // A disabled behaviour gets neither Start nor updates. Start is put off, not lost: it runs in
    // the first frame after enabling.
    EXPECT_EQ(Take(), Trace{});
    p.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Trace{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyHappensAtFrameEndAndTwiceIsHarmless) {
    GameObject& parent = world().CreateObject("parent");
    GameObject& child = world().CreateObject("child", &parent.transform());
    AddProbe(parent, "a");
    AddProbe(child, "b");
    Step();
    Take();
    // The handle is taken now because the child itself may not be touched once the frame has
    // ended.
    const ObjectRef ref = child.Ref();
    world().Destroy(parent);
    world().Destroy(parent);
    EXPECT_TRUE(ref.IsAlive()); // still there until the frame ends
    EXPECT_EQ(Take(), Trace{});
    Step();
    // Objects marked for destruction still get a whole frame of updates. Then the subtree is
    // disabled, and only after that is it destroyed, parent first in both passes.
    EXPECT_EQ(Take(), (Trace{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "b.OnDisable",
                             "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, StaleRefStaysDeadWhenTheSlotIsReused) {
    GameObject& a = world().CreateObject("a");
    const ObjectRef old = a.Ref();
    world().Destroy(a);
    Step();
    GameObject& b = world().CreateObject("b");
    // Shows that the slot really was reused; without that, the dead handle below would prove
    // little. The slot alone therefore cannot decide whether a handle is alive.
    EXPECT_EQ(b.Ref().slot, old.slot);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_TRUE(b.Ref().IsAlive());
}

TEST_F(LifecycleTest, UpdatesRunInputFirstThenCreationOrder) {
    GameObject& o = world().CreateObject("o");
    AddProbe(o, "first");
    auto& in = o.AddComponent<InputProbe>();
    in.label = "input";
    AddProbe(o, "last");
    Step();
    Take();
    Step();
    // The phase moves Update only: input was created second, so its LateUpdate still runs between
    // first and last.
    EXPECT_EQ(Take(), (Trace{"input.Update", "first.Update", "last.Update", "first.LateUpdate", "input.LateUpdate",
                             "last.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateIsNeverWokenAndInstanceIsADeepCopy) {
    GameObject& tmpl = world().CreateTemplate("Jelly");
    GameObject& part = world().CreateObject("part", &tmpl.transform());
    part.transform().SetLocalPosition({1, 2, 3});
    auto& p = part.AddComponent<Probe>();
    p.label = "t";
    p.payload = {1, 2, 3};
    Step();
    EXPECT_EQ(Take(), Trace{});
    // Passing true includes inactive objects, yet the template's part is still not found:
    // templates are hidden from searches, not merely inactive.
    EXPECT_TRUE(world().FindObjectsOfType<Probe>(true).empty());

    GameObject& copy = world().Instantiate(tmpl);
    EXPECT_EQ(copy.Name(), "Jelly(Clone)");
    ASSERT_EQ(copy.transform().ChildCount(), 1u);
    GameObject& copiedPart = copy.transform().GetChild(0)->gameObject();
    auto* cp = copiedPart.GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, &p);
    cp->payload.push_back(4);
    // Adding to the copy must leave the template's three values as they were.
    EXPECT_EQ(p.payload.size(), 3u);
    EXPECT_EQ(copiedPart.transform().LocalPosition(), glm::vec3(1, 2, 3));
    // The label "t" already shows in Awake, so field values are copied before the instance wakes.
    EXPECT_EQ(Take(), (Trace{"t.Awake", "t.OnEnable"}));
}

TEST_F(LifecycleTest, FindByTypeTagAndParentLookup) {
    GameObject& root = world().CreateObject("root");
    GameObject& hidden = world().CreateObject("hidden", &root.transform());
    hidden.SetActive(false);
    GameObject& cam = world().CreateObject("cam", &root.transform());
    cam.SetTag("MainCamera");
    AddProbe(root, "r");
    AddProbe(hidden, "h");
    AddProbe(cam, "c");
    auto all = world().FindObjectsOfType<Probe>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->label, "r");
    EXPECT_EQ(all[1]->label, "h");
    EXPECT_EQ(all[2]->label, "c");
    EXPECT_EQ(world().FindObjectsOfType<Probe>(false).size(), 2u);
    EXPECT_EQ(world().FindWithTag("MainCamera"), &cam);
    EXPECT_EQ(cam.GetComponentInParent<Probe>()->label, "c");
    GameObject& leaf = world().CreateObject("leaf", &cam.transform());
    // The search starts at the object itself and goes up to the nearest match: cam found its own
    // probe, and leaf, which has none, stops at cam before reaching root.
    EXPECT_EQ(leaf.GetComponentInParent<Probe>()->label, "c");
}

TEST_F(LifecycleTest, AsyncSceneLoadWakesObjectsBeforeNotifying) {
    std::vector<std::string> seen;
    // The builder runs during the load, not here, which is why the trace is still empty after
    // LoadSceneAsync.
    world().RegisterScene(1, "Main", [](World& w, Scene&) {
        GameObject& o = w.CreateObject("obj");
        auto& p = o.AddComponent<Probe>();
        p.label = "s";
    });
    const int id = world().AddSceneLoadedCallback([&](Scene& s, LoadSceneMode) {
        seen.push_back("loaded " + s.name);
        // Copies the trace as it stands at the moment of notification, so an object woken later
        // would be missing from seen.
        seen.insert(seen.end(), g_trace.begin(), g_trace.end());
    });
    GameObject& kept = world().CreateObject("kept");
    world().DontDestroyOnLoad(kept);
    GameObject& lost = world().CreateObject("lost");
    const ObjectRef lostRef = lost.Ref();

    AsyncOperation& op = world().LoadSceneAsync(1, LoadSceneMode::Single);
    EXPECT_FALSE(op.isDone);
    EXPECT_EQ(Take(), Trace{});
    Step();
    // Read through the reference obtained before the step, so the operation has to outlive the
    // load it describes.
    EXPECT_TRUE(op.isDone);
    EXPECT_EQ(seen, (Trace{"loaded Main", "s.Awake", "s.OnEnable"}));
    EXPECT_FALSE(lostRef.IsAlive());
    EXPECT_TRUE(kept.Ref().IsAlive());
    // The callback refers to the local vector, so it is removed before that goes out of scope.
    world().RemoveSceneLoadedCallback(id);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // Rotating (0, 0, 1) by z has no effect; x = 90 turns forward into down; y = 90 then turns it.
    const glm::quat q = Rotation::Euler({90, 90, 0});
    // Separates the two orders: x first gives (0, -1, 0), which y leaves alone, while y first
    // would give (1, 0, 0), which x leaves alone.
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 0, 1e-5);
    EXPECT_NEAR(f.y, -1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    const glm::vec3 r = Rotation::Euler({0, 90, 90}) * glm::vec3(1, 0, 0);
    // z first: right becomes up; y leaves up alone.
    EXPECT_NEAR(r.y, 1, 1e-5);
    const struct {
        glm::vec3 euler;
    } cases[] = {{{10, 20, 30}}, {{350, 0, 0}}, {{0, 270, 45}}, {{45, 45, 45}}};
    // Angles come back in the range from 0 to 360, so 350 must not return as -10. No case has x at
    // 90 or 270, where y and z turn about the same axis and cannot be told apart.
    for (const auto& c : cases) {
        const glm::vec3 back = Rotation::ToEuler(Rotation::Euler(c.euler));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.euler[i], 1e-3) << i;
    }
}

class TransformTest : public test::WorldTest {};

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
    GameObject& a = world().CreateObject("a");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    a.transform().SetLocalScale({2, 2, 2});
    GameObject& b = world().CreateObject("b");
    b.transform().SetPosition({10, 0, 4});
    // The world pose is kept by default, so the local one is recomputed: the offset (0, 0, 4)
    // turned back by 90 degrees and halved is (-2, 0, 0), and the local scale becomes 0.5.
    b.transform().SetParent(&a.transform());
    const glm::vec3 p = b.transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 4, 1e-4);
    EXPECT_NEAR(b.transform().LossyScale().x, 1, 1e-5);
    b.transform().SetParent(nullptr);
    EXPECT_NEAR(b.transform().LocalPosition().z, 4, 1e-4);
    // Roots count as siblings of each other, and b comes after a.
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
}

TEST_F(TransformTest, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    GameObject& a = world().CreateObject("a");
    GameObject& b = world().CreateObject("b", &a.transform());
    GameObject& c = world().CreateObject("c", &b.transform());
    c.transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(c.transform().Position().x, 1, 1e-5); // read once, so the pose is cached

    a.transform().SetPosition({0, 0, 5});
    EXPECT_NEAR(c.transform().Position().z, 5, 1e-5);
    b.transform().SetLocalEulerAngles({0, 90, 0}); // +x turns into -z
    EXPECT_NEAR(c.transform().Position().x, 0, 1e-5);
    // The offset (1, 0, 0) has turned into (0, 0, -1), and 5 - 1 = 4.
    EXPECT_NEAR(c.transform().Position().z, 4, 1e-5);
    a.transform().SetLocalScale({2, 2, 2});
    // Scaling the grandparent doubles that offset: 5 - 2 = 3. Each change must reach c although
    // its own local pose never changes.
    EXPECT_NEAR(c.transform().Position().z, 3, 1e-5);

    GameObject& d = world().CreateObject("d");
    d.transform().SetPosition({10, 0, 0});
    b.transform().SetParent(&d.transform(), false); // local pose kept, world pose follows d
    EXPECT_NEAR(c.transform().Position().x, 10, 1e-5);
    // The scale of 2 stayed behind with a, so the offset is back to -1.
    EXPECT_NEAR(c.transform().Position().z, -1, 1e-5);
    d.transform().SetPosition({20, 0, 0});
    EXPECT_NEAR(c.transform().Position().x, 20, 1e-5);
}

} // namespace
} // namespace wg
