/*
 * Checks camera conversions between world, screen and viewport space, the rays cast through
 * pixels, the choice of main camera, and the screen's size and dpi. The parameterised tests build
 * a camera from each row of kCameras and send points there and back, which shows that the two
 * directions agree but not that either is right. The plain tests fill that gap with positions
 * worked out by hand. The pixel values for the top-down view rest on the static Screen state being
 * at its default of 1080 x 1920.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/physics/Plane.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// The checks are non-fatal, so one call can report all three axes. The tolerance is absolute and
// in the vectors' own unit, so the same eps means pixels for screen x and y but world units for
// depth.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

struct CameraSetup {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    // Half the view's height in world units when orthographic is true, otherwise the field of view
    // in degrees.
    float sizeOrFov;
};

// The game's board camera looks down at the X-Z plane; the others catch axis mix-ups that a
// straight-down view would hide.
const CameraSetup kCameras[] = {
    {"ortho top-down", true, {0, 10, 0}, {90, 0, 0}, 5.0f},
    {"ortho tilted and turned", true, {2, 8, -6}, {50, 25, 10}, 3.5f},
    {"perspective top-down", false, {0, 12, 0}, {90, 0, 0}, 40.0f},
    {"perspective tilted and turned", false, {1, 9, -9}, {40, -20, 5}, 60.0f},
};

class CameraTest : public test::WorldTest, public ::testing::WithParamInterface<CameraSetup> {
protected:
    // Sets only the field that matches the projection and leaves the other at its default. The
    // camera sits on an object in the fixture's world, so the reference is good only while that
    // object lives.
    Camera& MakeCamera(const CameraSetup& s) {
        GameObject& o = world().CreateObject(s.name);
        o.transform().SetPosition(s.position);
        o.transform().SetEulerAngles(s.euler);
        auto& cam = o.AddComponent<Camera>();
        cam.orthographic = s.orthographic;
        if (s.orthographic) cam.orthographicSize = s.sizeOrFov;
        else cam.fieldOfView = s.sizeOrFov;
        return cam;
    }
};

TEST_P(CameraTest, WorldScreenWorldRoundTrips) {
    Camera& cam = MakeCamera(GetParam());
    const glm::vec3 forward = cam.transform().Forward();
    const glm::vec3 right = cam.transform().Right();
    const glm::vec3 up = cam.transform().Up();
    const glm::vec3 eye = cam.transform().Position();
    // The first four points are built on the camera's own axes, so they lie at depths 5, 10, 3 and
    // 20 in front of it whatever its rotation. The world origin is added as a point not derived
    // from those axes.
    const glm::vec3 points[] = {
        eye + forward * 5.0f,
        eye + forward * 10.0f + right * 1.5f - up * 2.0f,
        eye + forward * 3.0f - right * 0.7f + up * 0.4f,
        eye + forward * 20.0f + right * 4.0f + up * 6.0f,
        {0, 0, 0},
    };
    for (const glm::vec3& p : points) {
        const glm::vec3 screen = cam.WorldToScreenPoint(p);
        EXPECT_NEAR(screen.z, glm::dot(p - eye, forward), 1e-4f) << "z is the distance along the view";
        ExpectNear(cam.ScreenToWorldPoint(screen), p, 1e-3f, "world -> screen -> world");
        const glm::vec3 viewport = cam.WorldToViewportPoint(p);
        ExpectNear(cam.ViewportToWorldPoint(viewport), p, 1e-3f, "world -> viewport -> world");
    }
}

TEST_P(CameraTest, ScreenWorldScreenRoundTripsAndRaysPassThroughTheirPixel) {
    Camera& cam = MakeCamera(GetParam());
    // Here x and y are pixels and z is the distance along the view; without that depth a pixel
    // would stand for a whole line of world points. The list holds the centre and two opposite
    // corners of a 1080 x 1920 screen.
    const glm::vec3 screens[] = {{540, 960, 7}, {0, 0, 2}, {1080, 1920, 15}, {100, 1700, 4.5f}, {900, 300, 30}};
    for (const glm::vec3& s : screens) {
        const glm::vec3 world = cam.ScreenToWorldPoint(s);
        // The tolerance is looser than for world positions because it is in pixels. At
        // orthographic size 5 one unit covers 1920 / 10 = 192 pixels, so a world error of 0.0001
        // already shows as about 0.02 pixels.
        ExpectNear(cam.WorldToScreenPoint(world), s, 2e-2f, "screen -> world -> screen");

        const Ray ray = cam.ScreenPointToRay({s.x, s.y});
        // Unit length is what makes the dot product below a distance that GetPoint can take.
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-4f) << "starts on the near plane";
        // The world point of that pixel lies on the ray, ahead of its origin.
        const float along = glm::dot(world - ray.origin, ray.direction);
        // The depths in the list start at 2, so a ray that ran backwards from the near plane would
        // give a negative value here.
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.GetPoint(along), world, 2e-3f, "ray through the pixel");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CameraTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<CameraSetup>& p) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, and they must be unique. "ortho top-down" becomes
                             // "ortho_top_down"; a new row needs a name that stays distinct after
                             // this replacement.
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (c == ' ' || c == '-') c = '_';
                             return n;
                         });

class CameraMathTest : public test::WorldTest {};

TEST_F(CameraMathTest, TopDownOrthographicMapsBoardPlaneToPixels) {
    GameObject& o = world().CreateObject("cam");
    o.transform().SetPosition({0, 10, 0});
    o.transform().SetEulerAngles({90, 0, 0});
    auto& cam = o.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 8.0f; // 16 units tall, 9 wide on a 1080 x 1920 screen

    // World +x is screen right, world +z (row 0 side of the board) is screen up.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "centre");
    // The half width is 8 * 1080 / 1920 = 4.5 units, and one unit is 1920 / 16 = 120 pixels. So x
    // = 540 + 4.5 * 120 = 1080 and y = 960 + 8 * 120 = 1920.
    ExpectNear(cam.WorldToScreenPoint({4.5f, 0, 8}), {1080, 1920, 10}, 1e-2f, "top right");
    // Raising the point to y = 2 shortens the depth from 10 to 8 but must not move the pixel,
    // since orthographic scale does not depend on distance.
    ExpectNear(cam.WorldToScreenPoint({-4.5f, 2, -8}), {0, 0, 8}, 1e-2f, "bottom left, nearer");
    EXPECT_FLOAT_EQ(cam.Aspect(), 1080.0f / 1920.0f);

    const Ray ray = cam.ScreenPointToRay({1080, 0});
    ExpectNear(ray.direction, {0, -1, 0}, 1e-6f, "orthographic rays are parallel");
    // Pixel (1080, 0) is the bottom right corner, hence x = 4.5 and z = -8. The origin lies
    // nearClipPlane below the camera because the view points straight down.
    ExpectNear(ray.origin, {4.5f, 10 - cam.nearClipPlane, -8}, 1e-3f, "from the near plane");
}

TEST_F(CameraMathTest, PerspectiveEdgesFollowFieldOfViewAndAspect) {
    // An aspect of 2 keeps width and height apart, so a swap of the two would show. At depth 3 the
    // view then reaches 3 units up and 6 to the side.
    Screen::SetSize(1000, 500);
    GameObject& o = world().CreateObject("cam");
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 90.0f; // half height = distance

    ExpectNear(cam.WorldToViewportPoint({0, 0, 3}), {0.5f, 0.5f, 3}, 1e-5f, "on axis");
    ExpectNear(cam.WorldToViewportPoint({0, 3, 3}), {0.5f, 1, 3}, 1e-5f, "top edge");
    ExpectNear(cam.WorldToViewportPoint({6, 0, 3}), {1, 0.5f, 3}, 1e-5f, "right edge, aspect 2");
    ExpectNear(cam.WorldToScreenPoint({-6, -3, 3}), {0, 0, 3}, 1e-3f, "bottom left pixel");

    // The override replaces the screen's own ratio of 2, so at depth 3 the right edge moves in
    // from x = 6 to x = 3.
    cam.aspectOverride = 1.0f;
    ExpectNear(cam.WorldToViewportPoint({3, 0, 3}), {1, 0.5f, 3}, 1e-5f, "fixed aspect");
}

TEST_F(CameraMathTest, RayThroughACounterMeetsTheFlightPlane) {
    // Flight target of merged jellies: where the ray through a goal counter meets y = 1.3.
    const Ray ray({0, 10, -10}, {0, -1, 1});
    const Plane plane({0, 1, 0}, {0, 1.3f, 0});
    float enter = 0.0f;
    ASSERT_TRUE(plane.Raycast(ray, enter));
    // The ray has to fall 10 - 1.3 = 8.7 to reach the plane, and z grows by the same amount, from
    // -10 to -1.3.
    ExpectNear(ray.GetPoint(enter), {0, 1.3f, -1.3f}, 1e-4f, "fly point");

    EXPECT_FALSE(plane.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter)) << "parallel";
    EXPECT_FALSE(plane.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter)) << "plane behind";
}

TEST_F(CameraMathTest, ProjectionMatrixAgreesWithViewportConversion) {
    GameObject& o = world().CreateObject("cam");
    o.transform().SetPosition({1, 5, -4});
    o.transform().SetEulerAngles({30, 15, 0});
    auto& cam = o.AddComponent<Camera>();
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        const glm::vec3 p = cam.transform().Position() + cam.transform().Forward() * 6.0f + glm::vec3(0.5f, -0.3f, 0);
        const glm::vec4 clip = cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * glm::vec4(p, 1.0f);
        // Dividing by w turns clip coordinates into the range -1 to 1. It matters for perspective,
        // where w varies with depth; an orthographic projection leaves w at 1.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec3 vp = cam.WorldToViewportPoint(p);
        // Viewport coordinates run from 0 to 1, so -1 maps to 0 and 1 maps to 1. Depth is left out
        // because the viewport's z is a distance along the view, not a normalised value.
        EXPECT_NEAR((ndc.x + 1) * 0.5f, vp.x, 1e-4f) << (ortho ? "ortho" : "perspective");
        EXPECT_NEAR((ndc.y + 1) * 0.5f, vp.y, 1e-4f) << (ortho ? "ortho" : "perspective");
    }
}

TEST_F(CameraMathTest, MainIsTheFirstActiveEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);

    GameObject& untagged = world().CreateObject("untagged");
    untagged.AddComponent<Camera>();
    GameObject& disabled = world().CreateObject("disabled");
    disabled.SetTag("MainCamera");
    disabled.AddComponent<Camera>().SetEnabled(false);
    GameObject& inactive = world().CreateObject("inactive");
    inactive.SetTag("MainCamera");
    inactive.AddComponent<Camera>();
    inactive.SetActive(false);
    // Each of the three cameras fails exactly one condition: the tag, the enabled flag or the
    // active object. A Main that skipped one of these checks would return a camera here.
    EXPECT_EQ(Camera::Main(), nullptr);

    GameObject& main = world().CreateObject("main");
    main.SetTag("MainCamera");
    auto& mainCam = main.AddComponent<Camera>();
    GameObject& second = world().CreateObject("second");
    second.SetTag("MainCamera");
    auto& secondCam = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &mainCam);

    // Main has to follow the current state rather than hold on to an earlier answer, so the next
    // tagged camera takes over at once.
    main.SetActive(false);
    EXPECT_EQ(Camera::Main(), &secondCam);
}

TEST(Screen, KeepsValidSizesAndResets) {
    CaptureLogSink sink;
    Log::SetSink(&sink);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    // One bad dimension rejects the whole call, and the bad dpi is rejected on its own, which
    // makes the two logged errors counted below.
    Screen::SetSize(0, 600);
    Screen::SetDpi(-1.0f);
    // The sink is a local, so it is detached before the test ends and the log is not left with a
    // pointer to a dead object.
    Log::SetSink(nullptr);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(sink.CountContaining(LogLevel::Error, "Screen: ignored"), 2u);

    Screen::SetSize(800, 600);
    Screen::SetDpi(96.0f);
    EXPECT_EQ(Screen::Width(), 800);
    StaticState::ResetAll();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_FLOAT_EQ(Screen::Dpi(), Screen::kDefaultDpi);
}

} // namespace
} // namespace wg
