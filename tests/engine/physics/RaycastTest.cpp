/*
 * Checks what a ray cast against box colliders reports: which box it picks, where it enters, how
 * far away that is, and which boxes it has to look past. The fixture builds a world with one
 * camera looking straight down from y = 10. Tests add boxes, cast through a screen pixel or along
 * a hand-made ray, and compare the hit with distances worked out from the box faces. Boxes stay in
 * the world for the whole test, so a later cast also meets the earlier ones. The last test covers
 * layer names and bit masks and needs no world.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class RaycastTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameObject& camObject = world().CreateObject("camera");
        camObject.transform().SetPosition({0, 10, 0});
        // A pitch of 90 degrees about x points the view down the y axis, so of two stacked boxes
        // the higher one is the nearer.
        camObject.transform().SetEulerAngles({90, 0, 0});
        camera = &camObject.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }

    BoxCollider& AddBox(const std::string& name, glm::vec3 position, int layer = Layers::kJellyBlock,
                        Transform* parent = nullptr) {
        GameObject& o = world().CreateObject(name, parent);
        // Set after the parent is attached and meant in world space: the scaled-parent test relies
        // on a block given z = 5 really sitting at z = 5.
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o.AddComponent<BoxCollider>();
    }

    // A ray through the pixel above `world`, as the slide input casts it.
    Ray RayAbove(glm::vec3 world) const {
        // Projecting the point and casting back through its pixel gives a ray that passes through
        // the point; the depth in s is not needed for that.
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return camera->ScreenPointToRay({s.x, s.y});
    }

    bool Cast(const Ray& ray, RaycastHit& hit, float maxDistance = 100.0f) const {
        // Only the JellyBlock layer is in the mask, so a test about other layers has to call
        // Physics::Raycast itself.
        return Physics::Raycast(ray, maxDistance, LayerMask::GetMask({"JellyBlock"}), hit);
    }

    Camera* camera = nullptr;
};

TEST_F(RaycastTest, RayThroughAScreenPointHitsTheNearestBoxOfTheLayer) {
    AddBox("low", {0.5f, 0, 0.5f});
    // Spans y 2.5 to 3.5 and x and z 0 to 1. The ray from (0, 10, 0) towards (0.5, 0, 0.5) is at x
    // = z = 0.325 when it reaches y = 3.5, so it enters through the top and not a side.
    BoxCollider& high = AddBox("high", {0.5f, 3, 0.5f});
    AddBox("aside", {-3, 5, 0});

    RaycastHit hit;
    ASSERT_TRUE(Cast(RayAbove({0.5f, 0, 0.5f}), hit));
    EXPECT_EQ(hit.collider, &high);
    EXPECT_EQ(hit.transform(), &high.transform());
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f) << "enters through the top face";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // Measured from the ray's own origin, so the check holds wherever the camera starts its rays.
    EXPECT_NEAR(hit.distance, glm::length(hit.point - RayAbove({0.5f, 0, 0.5f}).origin), 1e-4f);

    EXPECT_FALSE(Cast(RayAbove({5, 0, 5}), hit)) << "nothing under that pixel";
}

// One way to take a box out of the running. The lambdas capture nothing, which is what lets them
// convert to this plain function pointer.
struct Obstacle {
    const char* what;
    void (*spoil)(BoxCollider& nearer, World& world);
};

class RaycastSkipTest : public RaycastTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(RaycastSkipTest, NearerBoxThatMustNotCountIsPassedThrough) {
    GameObject& holder = world().CreateObject("holder");
    // The parent exists for the InactiveParent row; the farther box has none, so switching the
    // holder off leaves it hittable.
    BoxCollider& nearer = AddBox("nearer", {0, 4, 0}, Layers::kJellyBlock, &holder.transform());
    BoxCollider& farther = AddBox("farther", {0, 0, 0});
    // The cast follows with no frame stepped in between, so a destroyed object must stop counting
    // at once and not only when it is really removed.
    GetParam().spoil(nearer, world());

    RaycastHit hit;
    ASSERT_TRUE(Cast(RayAbove({0, 0, 0}), hit));
    EXPECT_EQ(hit.collider, &farther);
}

const Obstacle kObstacles[] = {
    {"OtherLayer", [](BoxCollider& c, World&) { c.gameObject().SetLayer(Layers::kDefault); }},
    {"UILayer", [](BoxCollider& c, World&) { c.gameObject().SetLayer(Layers::kUI); }},
    {"InactiveObject", [](BoxCollider& c, World&) { c.gameObject().SetActive(false); }},
    {"InactiveParent", [](BoxCollider& c, World&) { c.transform().Parent()->gameObject().SetActive(false); }},
    {"DisabledCollider", [](BoxCollider& c, World&) { c.enabled = false; }},
    {"DestroyedThisFrame", [](BoxCollider& c, World& w) { w.Destroy(c.gameObject()); }},
};

// The row's text becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Skips, RaycastSkipTest, ::testing::ValuesIn(kObstacles),
                         [](const ::testing::TestParamInfo<Obstacle>& p) { return std::string(p.param.what); });

// From y = 10 down to the top face is 10 - 0.5 = 9.5. The limit is inclusive: 9.5 still hits and
// 9.4 does not.
TEST_F(RaycastTest, MaxDistanceAndStartingInsideLimitHits) {
    AddBox("box", {0, 0, 0}); // top face at y = 0.5
    const Ray down({0, 10, 0}, {0, -1, 0});
    RaycastHit hit;
    EXPECT_FALSE(Cast(down, hit, 9.4f)) << "beyond maxDistance";
    ASSERT_TRUE(Cast(down, hit, 9.5f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);

    EXPECT_FALSE(Cast(Ray({0, 0, 0}, {0, -1, 0}), hit)) << "a ray starting inside does not hit that box";
    EXPECT_FALSE(Cast(Ray({0, 10, 0}, {0, 1, 0}), hit)) << "box behind the origin";
    EXPECT_FALSE(Cast(Ray({0, 10, 0}, {0, 0, 0}), hit)) << "no direction";
}

TEST_F(RaycastTest, OrientedScaledAndOffsetBoxesFollowTheirTransform) {
    struct Case {
        const char* what;
        glm::vec3 euler;
        glm::vec3 scale;
        glm::vec3 center;
        glm::vec3 size;
        float distance; // from (-10, 0, 0) along +x; < 0 for a miss
    };
    // The turned box has half extents 1 and 0.5, and the ray runs at 45 degrees to both. Its two
    // pairs of faces are entered 1 / r = 1.414 and 0.5 / r = 0.707 before the centre; the later
    // entry counts, giving 10 - 0.707 = 9.293.
    const float r = std::sqrt(0.5f);
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 9.5f},
        {"scaled along the ray", {0, 0, 0}, {4, 1, 1}, {0, 0, 0}, {1, 1, 1}, 8.0f},
        {"scaled local x, turned 45 about y", {0, 45, 0}, {2, 1, 1}, {0, 0, 0}, {1, 1, 1}, 10.0f - 0.5f / r},
        {"turned 90 about y: the long side lies across", {0, 90, 0}, {4, 1, 1}, {0, 0, 0}, {1, 1, 1}, 9.5f},
        {"offset centre", {0, 0, 0}, {1, 1, 1}, {-2, 0, 0}, {1, 1, 1}, 7.5f},
        {"offset centre scaled", {0, 0, 0}, {2, 1, 1}, {-1, 0, 0}, {1, 1, 1}, 7.0f},
        {"centre moved off the ray", {0, 0, 0}, {1, 1, 1}, {0, 2, 0}, {1, 1, 1}, -1.0f},
        {"negative size", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-3, 1, 1}, 8.5f},
        {"flattened to nothing", {0, 0, 0}, {0, 1, 1}, {0, 0, 0}, {1, 1, 1}, -1.0f},
    };
    // Scale applies to the centre as well as the size: "offset centre scaled" moves the centre to
    // x = -2 with half extent 1, so the near face is at -3 and the distance is 7. A negative size
    // counts by its magnitude: 3 / 2 = 1.5, giving 8.5.
    for (const Case& c : cases) {
        BoxCollider& box = AddBox(c.what, {0, 0, 0});
        box.transform().SetEulerAngles(c.euler);
        box.transform().SetLocalScale(c.scale);
        box.center = c.center;
        box.size = c.size;
        RaycastHit hit;
        const bool got = Cast(Ray({-10, 0, 0}, {1, 0, 0}), hit);
        EXPECT_EQ(got, c.distance >= 0.0f) << c.what;
        if (got && c.distance >= 0.0f) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
            EXPECT_NEAR(hit.point.x, c.distance - 10.0f, 1e-4f) << c.what;
        }
        // The box would otherwise stay in the path of the next cases and could be hit before
        // theirs.
        box.gameObject().SetActive(false);
    }
}

TEST_F(RaycastTest, ScaledParentScalesTheBox) {
    GameObject& parent = world().CreateObject("board");
    parent.transform().SetLocalScale({3, 3, 3});
    parent.transform().SetPosition({0, 0, 5});
    // The parent's scale makes the half extent 1.5, so the near face lies at z = 3.5, which is
    // 13.5 from z = -10.
    AddBox("block", {0, 0, 5}, Layers::kJellyBlock, &parent.transform());
    RaycastHit hit;
    ASSERT_TRUE(Cast(Ray({0, 0, -10}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 13.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

TEST_F(RaycastTest, MaskOfSeveralLayersHitsAnyOfThem) {
    BoxCollider& ui = AddBox("ui", {0, 2, 0}, Layers::kUI);
    AddBox("block", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), 100.0f, LayerMask::GetMask({"JellyBlock", "UI"}), hit));
    EXPECT_EQ(hit.collider, &ui);
    // Both boxes are in the path, but a mask without bits selects no layer.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), 100.0f, 0, hit));
}

TEST(Layers, FixedNamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("JellyBlock"), 8);
    EXPECT_EQ(Layers::NameToLayer("jellyblock"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(8), "JellyBlock");
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");

    CaptureLogSink sink;
    // Installed before GetMask meets the unknown name, and taken out again below because the sink
    // is a local.
    Log::SetSink(&sink);
    EXPECT_EQ(LayerMask::GetMask({"JellyBlock"}), 1 << 8);
    // An unknown name is logged and adds no bit; the known ones still count.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "Nope"}), (1 << 0) | (1 << 5));
    Log::SetSink(nullptr);
    EXPECT_TRUE(sink.Contains("'Nope'"));
    // Layer 31 is the top bit, so the mask is a negative int. Numbers outside 0 to 31 give no bit,
    // since shifting by them would be undefined.
    EXPECT_EQ(LayerMask::OfLayer(31), static_cast<int>(1u << 31));
    EXPECT_EQ(LayerMask::OfLayer(40), 0);
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, -3));
}

} // namespace
} // namespace wg
