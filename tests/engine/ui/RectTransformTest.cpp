/*
 * Checks the rectangle arithmetic: anchors, pivot, size delta and anchored position go in, and
 * screen rectangles come out. The canvas is at scale 1 on a 1080 x 1920 screen with y pointing up,
 * so units and pixels agree and each expected corner can be worked out by hand. Later tests change
 * a parent, the transform or the anchors and read the result back, without stepping a frame in
 * between.
 */
#include <array>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

namespace wg {
namespace {

using test::UiTest;

// Compares opposite corners, so a wrong size shows up as well as a wrong place.
void ExpectRect(const ui::Rect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.Max().x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.Max().y, max.y, 1e-3f) << what;
}

struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectMin, expectMax; // on the 1080 x 1920 screen
};

// Size is the anchor span plus the size delta, and the pivot sits at the same fraction of the
// span, moved by the anchored position. For "stretched and shifted" the width is 1080 - 100 = 980
// and the pivot x is 540 + 30 = 570, so the rectangle runs from 570 - 490 = 80 to 1060. In y the
// span is zero, which leaves the height at 60, from 40 to 100.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935}, {590, 985}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850}, {1070, 1900}},
    {"pivot at left edge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {100, 50}, {540, 935}, {640, 985}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {1070, 1900}},
    {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 1720}, {1080, 1920}},
    {"stretched and shifted", {0, 0}, {1, 0}, {0.5f, 0}, {30, 40}, {-100, 60}, {80, 40}, {1060, 100}},
};

TEST_F(UiTest, RectTransformCornersFollowAnchorsAndPivot) {
    for (const AnchorCase& c : kAnchorCases) {
        GameObject& o = world().CreateObject(c.name, &canvas->transform());
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt.ScreenRect(), c.expectMin, c.expectMax, c.name);
        const auto corners = rt.WorldCorners();
        // Only the coordinate that tells a corner from its neighbours is compared: the top for
        // index 1 and the right side for index 3.
        EXPECT_NEAR(corners[1].y, c.expectMax.y, 1e-3f) << c.name << ": upper-left is second";
        EXPECT_NEAR(corners[3].x, c.expectMax.x, 1e-3f) << c.name << ": lower-right is last";
        EXPECT_EQ(rt.AnchoredPosition(), c.anchoredPosition) << c.name;
    }
}

TEST_F(UiTest, NestedRectanglesComposeThroughTheParentChain) {
    // The panel covers (100, 100) to (500, 400), the base of the numbers below.
    ui::RectTransform& panel = MakeRect("panel", {100, 100}, {400, 300});
    GameObject& badgeObject = world().CreateObject("badge", &panel.transform());
    auto& badge = badgeObject.AddComponent<ui::RectTransform>();
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetSizeDelta({50, 50});
    GameObject& fillObject = world().CreateObject("fill", &panel.transform());
    auto& fill = fillObject.AddComponent<ui::RectTransform>();
    fill.SetAnchors({0, 0}, {1, 1});
    // A delta of -20 takes 10 off each side, as the pivot is in the middle.
    fill.SetSizeDelta({-20, -20});
    ExpectRect(badge.ScreenRect(), {450, 350}, {500, 400}, "badge in the panel's upper-right corner");
    ExpectRect(fill.ScreenRect(), {110, 110}, {490, 390}, "fill inset by 10");

    // The parent grows: what is anchored to its edges follows at once.
    panel.SetSizeDelta({600, 300});
    ExpectRect(badge.ScreenRect(), {650, 350}, {700, 400}, "badge after the panel grew");
    ExpectRect(fill.ScreenRect(), {110, 110}, {690, 390}, "fill after the panel grew");

    // A scaled parent scales its children about its own pivot (the panel's lower-left corner).
    panel.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // At half size the 600 x 300 panel ends at (400, 250), and the 50 unit badge in that corner
    // shrinks to 25 pixels.
    ExpectRect(badge.ScreenRect(), {375, 225}, {400, 250}, "badge in the half-size panel");
}

TEST_F(UiTest, MovingTheTransformDirectlyIsReadBackAsAnchoredPosition) {
    ui::RectTransform& rt = MakeRect("coin", {100, 200}, {50, 50});
    // The coin's anchor and pivot are both at the lower left, so its world position and anchored
    // position are the same numbers.
    rt.transform().SetPosition({300.0f, 400.0f, 0.0f});
    EXPECT_NEAR(rt.AnchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(rt.AnchoredPosition().y, 400.0f, 1e-3f);
    // Changing the anchors keeps that anchored position rather than the old one.
    rt.SetAnchors({1, 0}, {1, 0});
    EXPECT_NEAR(rt.AnchoredPosition().x, 300.0f, 1e-3f);
    // The anchor is now at x = 1080, and the kept offset of 300 puts the left edge at 1380.
    ExpectRect(rt.ScreenRect(), {1380, 400}, {1430, 450}, "re-anchored to the right edge");
}

TEST_F(UiTest, SizeWithCurrentAnchorsSetsTheSizeWhateverTheAnchors) {
    GameObject& o = world().CreateObject("bar", &canvas->transform());
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors({0, 0}, {0.5f, 1});
    rt.SetWidth(200.0f);
    rt.SetHeight(100.0f);
    EXPECT_NEAR(rt.Width(), 200.0f, 1e-3f);
    EXPECT_NEAR(rt.Height(), 100.0f, 1e-3f);
    // The anchors span half of 1080, which is 540 units, so a width of 200 needs a delta of -340.
    EXPECT_NEAR(rt.SizeDelta().x, 200.0f - 540.0f, 1e-3f);
}

TEST_F(UiTest, InstantiatedRectanglesKeepTheirLayout) {
    GameObject& tmpl = world().CreateTemplate("Row");
    auto& rt = tmpl.AddComponent<ui::RectTransform>();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({120, 40});
    rt.SetAnchoredPosition({15, -25});
    GameObject& copy = world().Instantiate(tmpl, &canvas->transform());
    auto* c = ui::RectTransform::Of(copy);
    ASSERT_NE(c, nullptr);
    // The top edge is 1920 - 25 = 1895 and the height 40 puts the bottom at 1855. The copy
    // resolves its anchors against the canvas it was placed under.
    ExpectRect(c->ScreenRect(), {15, 1855}, {135, 1895}, "copy under the canvas");
}

} // namespace
} // namespace wg
