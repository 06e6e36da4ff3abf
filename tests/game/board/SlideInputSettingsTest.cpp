/*
 * Checks how the slide input settings are read from scene JSON, and that the shipped values fit
 * the shipped camera. The first test reads a valid document, and the parameterised one breaks a
 * single value of that document per row and compares the whole error text. The last test loads the
 * real asset, builds a camera from its "camera" object and measures how far a drag moves a point
 * on the board plane.
 */
#include <string>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/input/SlideInputSettings.h"
#include "game/framework/SettingsAssetManager.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {


Json ValidFile() {
    return ParseJson(R"({
      "camera": { "orthographicSize": 15.5 },
      "slideInput": { "scrollSensitivity": 0.02, "slideDeltaToSelectAxis": 10, "raycastDistance": 100 }
    })").value();
}

// The "camera" object in the valid file is foreign to these settings, and reading must still
// succeed with it present.
TEST(SlideInputSettings, ReadsItsObjectAndLeavesTheOthersAlone) {
    SettingsReader reader("MainScene.json");
    SlideInputSettings settings;
    ASSERT_TRUE(SlideInputSettings::Read(ValidFile(), reader, settings)) << reader.Error();
    EXPECT_FLOAT_EQ(settings.scrollSensitivity, 0.02f);
    EXPECT_FLOAT_EQ(settings.slideDeltaToSelectAxis, 10.0f);
    EXPECT_FLOAT_EQ(settings.raycastDistance, 100.0f);
}

// One way to spoil the valid file. The expected message leaves out the "MainScene.json: " prefix,
// which the test adds. A null value means removal, so a row cannot express a field that is present
// but null.
struct BadCase {
    const char* name;
    const char* pointer; // JSON pointer of the value to replace, or to remove when value is null
    Json value;
    const char* message;
};

class SlideInputSettingsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SlideInputSettingsErrors, NameFileFieldAndReason) {
    Json file = ValidFile();
    // "/a/b": the member b of the member a.
    const std::string pointer = GetParam().pointer;
    // parent points into file, so the edit below changes the document in place. For
    // "/slideInput/scrollSensitivity" the loop finds the slash at index 11, steps into
    // "slideInput" and leaves "scrollSensitivity" as the key. For "/slideInput" it finds no
    // further slash, and the key stays on the root.
    Json* parent = &file;
    size_t from = 1;
    for (size_t to = 0; (to = pointer.find('/', from)) != std::string::npos; from = to + 1)
        parent = &(*parent)[pointer.substr(from, to - from)];
    const std::string key = pointer.substr(from);
    // Assigning through a key that does not exist adds it, which is how the misspelt row puts an
    // extra field beside the three valid ones.
    if (GetParam().value.IsNull())
        parent->Erase(key);
    else
        (*parent)[key] = GetParam().value;
    SettingsReader reader("MainScene.json");
    SlideInputSettings settings;
    EXPECT_FALSE(SlideInputSettings::Read(file, reader, settings));
    EXPECT_EQ(reader.Error(), std::string("MainScene.json: ") + GetParam().message);
}

// Each row leaves the rest of the document valid, so the reported error can only come from the
// changed value. The name field becomes part of the test name, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SlideInput, SlideInputSettingsErrors,
    ::testing::Values(
        BadCase{"SectionMissing", "/slideInput", nullptr, "field \"slideInput\": is missing"},
        BadCase{"SectionNotObject", "/slideInput", Json(3), "field \"slideInput\": must be an object, not a number"},
        BadCase{"SensitivityMissing", "/slideInput/scrollSensitivity", nullptr,
                "field \"slideInput.scrollSensitivity\": is missing"},
        BadCase{"SensitivityZero", "/slideInput/scrollSensitivity", Json(0.0),
                "field \"slideInput.scrollSensitivity\": must be greater than 0 (is 0)"},
        BadCase{"ThresholdNegative", "/slideInput/slideDeltaToSelectAxis", Json(-1.0),
                "field \"slideInput.slideDeltaToSelectAxis\": must not be negative (is -1)"},
        BadCase{"DistanceText", "/slideInput/raycastDistance", Json("far"),
                "field \"slideInput.raycastDistance\": must be a number, not a text"},
        BadCase{"MisspeltField", "/slideInput/scrollSensitivty", Json(1.0),
                "field \"slideInput.scrollSensitivty\": is not a known field"}),
    [](const ::testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

class ShippedSlideInputSettings : public test::GameWorldTest {};

// The row must stay under the finger: one pixel of drag is as many board units as one pixel of
// the portrait screen spans on the board plane through the main camera the scene sets up.
TEST_F(ShippedSlideInputSettings, DragMovesTheRowWithTheFingerThroughTheSceneCamera) {
    const SlideInputSettings* settings = SettingsAssetManager::GetSettingsAsset<SlideInputSettings>();
    ASSERT_NE(settings, nullptr) << log.Joined();
    std::string error;
    // The settings object does not carry the camera values, so the raw JSON is read as well.
    const std::optional<Json> file = Resources::ReadJson(SlideInputSettings::kAssetPath, error);
    ASSERT_TRUE(file) << error;
    const Json& cam = (*file)["camera"];

    // The size must be set before any ray is cast, since the pixel positions below assume it:
    // (540, 960) is the centre of 1080 by 1920.
    Screen::SetSize(1080, 1920);
    GameObject& object = world().CreateObject("Main Camera");
    const auto number = [](const Json& v) { return static_cast<float>(v.Number()); };
    object.transform().SetPosition({number(cam["position"][0]), number(cam["position"][1]), number(cam["position"][2])});
    object.transform().SetEulerAngles(
        {number(cam["eulerAngles"][0]), number(cam["eulerAngles"][1]), number(cam["eulerAngles"][2])});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = cam["orthographic"].Bool();
    camera.orthographicSize = number(cam["orthographicSize"]);
    camera.fieldOfView = number(cam["fieldOfView"]);

    // Board plane y = 0: how far the point under the finger moves for 100 pixels each way.
    const auto onBoard = [&](glm::vec2 screen) {
        const Ray ray = camera.ScreenPointToRay(screen);
        // Solves origin.y + t * direction.y = 0. From height 10 with direction.y = -0.5, t is 20.
        // The camera must be tilted towards the board, as a ray parallel to the plane would divide
        // by zero.
        const float t = -ray.origin.y / ray.direction.y;
        return ray.GetPoint(t);
    };
    const glm::vec3 centre = onBoard({540.0f, 960.0f});
    const glm::vec3 right = onBoard({640.0f, 960.0f});
    const glm::vec3 up = onBoard({540.0f, 1060.0f});
    // With a sensitivity of 0.02, 100 pixels must span 2 board units. Measuring over 100 pixels
    // keeps the tolerance at 0.00001 units per pixel.
    EXPECT_NEAR(right.x - centre.x, 100.0f * settings->scrollSensitivity, 1e-3f);
    // Up the screen is towards row 0, which lies at the larger z.
    EXPECT_NEAR(up.z - centre.z, 100.0f * settings->scrollSensitivity, 1e-3f);
}

} // namespace
} // namespace wg
