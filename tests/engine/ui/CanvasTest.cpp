/*
 * Checks how a root canvas turns the screen size into a scale factor, and how that factor reaches
 * the rectangles below it. Each test sets the screen size or the canvas fields and then reads back
 * the scale, the canvas size in its own units or a child's pixel rectangle. The numbers rest on
 * the fixture's canvas having a 1080 x 1920 reference and starting on a screen of that size.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "tests/engine/ui/UiFixture.h"

namespace wg {
namespace {

using test::UiTest;

struct ScaleCase {
    const char* name;
    glm::vec2 screen;
    float match;
    float expectScale;
    ui::CanvasScaleMode mode = ui::CanvasScaleMode::ScaleWithScreenSize;
};

// With match m the scale is (width ratio)^(1-m) times (height ratio)^m. For 2160 x 1920 at 0.5 the
// ratios are 2 and 1, which gives the square root of 2, not the average 1.5. The fit mode takes
// the smaller ratio and ignores match: 1170 x 2532 has 1.083 and 1.319, so 1.083 wins.
const ScaleCase kScaleCases[] = {
    {"reference screen", {1080, 1920}, 0.0f, 1.0f},
    {"half size, match width", {540, 960}, 0.0f, 0.5f},
    {"taller phone, match width", {1080, 2400}, 0.0f, 1.0f},
    {"taller phone, match height", {1080, 2400}, 1.0f, 1.25f},
    {"twice as wide, halfway match", {2160, 1920}, 0.5f, std::sqrt(2.0f)},
    {"tablet, match height", {1536, 2048}, 1.0f, 2048.0f / 1920.0f},
    // The whole reference stays on screen: a narrow phone follows its width, a wide one its height.
    {"narrow phone, fit", {1170, 2532}, 0.5f, 1170.0f / 1080.0f, ui::CanvasScaleMode::FitReference},
    {"landscape window, fit", {1920, 1080}, 0.5f, 1080.0f / 1920.0f, ui::CanvasScaleMode::FitReference},
    {"reference shape, fit", {540, 960}, 0.0f, 0.5f, ui::CanvasScaleMode::FitReference},
};

TEST_F(UiTest, CanvasScaleFollowsTheReferenceResolution) {
    for (const ScaleCase& c : kScaleCases) {
        ui::SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        canvas->scaleMode = c.mode;
        EXPECT_NEAR(canvas->ScaleFactor(), c.expectScale, 1e-4f) << c.name;
        const glm::vec2 size = canvas->Size();
        // Size is in canvas units, so multiplying by the scale must give the screen's pixels back.
        EXPECT_NEAR(size.x * c.expectScale, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(size.y * c.expectScale, c.screen.y, 1e-2f) << c.name;
        // The canvas's own rectangle covers the screen exactly.
        const ui::Rect r = ui::RectTransform::Of(canvas->gameObject())->ScreenRect();
        EXPECT_NEAR(r.min.x, 0.0f, 1e-2f) << c.name;
        EXPECT_NEAR(r.min.y, 0.0f, 1e-2f) << c.name;
        EXPECT_NEAR(r.Max().x, c.screen.x, 1e-2f) << c.name;
        EXPECT_NEAR(r.Max().y, c.screen.y, 1e-2f) << c.name;
        // Fitting may leave spare room on one axis but never cuts into the reference: 1170 x 2532
        // gives about 1080 x 2337 units.
        if (c.mode == ui::CanvasScaleMode::FitReference) {
            EXPECT_GE(size.x, 1080.0f - 1e-2f) << c.name;
            EXPECT_GE(size.y, 1920.0f - 1e-2f) << c.name;
        }
    }
}

TEST_F(UiTest, ContentFollowsTheScreenSizeAfterAResize) {
    GameObject& o = world().CreateObject("coins", &canvas->transform());
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({-20, -20});
    const glm::vec3 before = o.transform().Position();
    EXPECT_NEAR(before.x, 1080 - 20, 1e-3f); // the pivot, at the upper-right corner

    // Half the pixels: the layout (in canvas units) stays, its pixels halve.
    ui::SetScreenSize({540, 960});
    Step(); // the canvas re-lays itself out in its late update
    const glm::vec3 after = o.transform().Position();
    EXPECT_NEAR(after.x, 540 - 10, 1e-3f);
    EXPECT_NEAR(after.y, 960 - 10, 1e-3f);
    const ui::Rect r = rt.ScreenRect();
    EXPECT_NEAR(r.Width(), 50.0f, 1e-3f);
    // The anchored position is in canvas units, so the 20 unit margin stays although it now covers
    // 10 pixels.
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(-20, -20));
}

TEST_F(UiTest, ConstantPixelSizeIgnoresTheScreen) {
    canvas->scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 2.0f;
    ui::SetScreenSize({800, 600});
    EXPECT_EQ(canvas->ScaleFactor(), 2.0f);
    // 800 x 600 pixels at 2 pixels per unit leave 400 x 300 units.
    EXPECT_EQ(canvas->Size(), glm::vec2(400, 300));
}

TEST_F(UiTest, BadSizesAreRefusedAndLogged) {
    // One zero side is enough for a refusal, and the size set before stays in force.
    ui::SetScreenSize({0, 100});
    EXPECT_EQ(ui::ScreenSize(), glm::vec2(1080, 1920));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "screen size refused"), 1u);

    canvas->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f); // no division by zero
}

TEST_F(UiTest, NestedCanvasIsAPlainNodeOfItsRoot) {
    GameObject& inner = world().CreateObject("inner", &canvas->transform());
    auto& rt = inner.AddComponent<ui::RectTransform>();
    rt.SetSizeDelta({200, 100});
    // The inner canvas must neither add a scale of its own nor stretch to the screen, so its 200
    // unit width still shows as 200 pixels at scale 1.
    auto& nested = inner.AddComponent<ui::Canvas>();
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_TRUE(canvas->IsRootCanvas());
    EXPECT_EQ(ui::Canvas::RootOf(inner), canvas);
    EXPECT_NEAR(rt.ScreenRect().Width(), 200.0f, 1e-3f);
}

} // namespace
} // namespace wg
