/*
 * Casts points at small UI layouts and compares the names hit, topmost first, with the expected
 * order. A helper runs both raycaster entry points for each point, so every expectation on the
 * list also checks that the single top hit agrees with it. The cases go from plain draw order
 * through the ways a graphic drops out of raycasts to stacked canvases, a rotated rectangle and a
 * text. Coordinates are screen pixels from the lower-left corner.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace wg {
namespace {

// Two overlapping panels, "back" then "front" (a later sibling, so drawn on top), and a child
// "badge" inside "back". The point (150, 150) lies inside all three.
class UiRaycastTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        back = &MakeImage("back", {0, 0}, {300, 300});
        badge = &MakeImage("badge", {100, 100}, {100, 100}, &back->gameObject());
        front = &MakeImage("front", {120, 120}, {300, 300});
    }

    // Names of all objects hit at `p`, topmost first. With no hit RaycastTop must give null, which
    // is compared as an empty name against the empty list.
    std::vector<std::string> HitsAt(glm::vec2 p) {
        std::vector<ui::UiRaycastHit> hits;
        ui::UiRaycaster::RaycastAll(world(), p, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.object->Name());
        GameObject* top = ui::UiRaycaster::RaycastTop(world(), p);
        EXPECT_EQ(top ? top->Name() : std::string(), names.empty() ? std::string() : names.front());
        return names;
    }

public: // the table rows below reach the layout through a fixture reference
    // Public because a test body belongs to a class derived from this one, and C++ refuses
    // protected access there through a plain UiRaycastTest reference.
    ui::Image* back = nullptr;
    ui::Image* badge = nullptr;
    ui::Image* front = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(UiRaycastTest, LaterSiblingsAndDeeperChildrenAreOnTop) {
    // The whole subtree of "back" lies below its later sibling, so "badge" beats its parent but
    // not "front".
    EXPECT_EQ(HitsAt({150, 150}), (Names{"front", "badge", "back"}));
    EXPECT_EQ(HitsAt({50, 50}), (Names{"back"}));
    // "front" spans 120 to 420 on both axes and "back" ends at 300, so only "front" covers 400.
    EXPECT_EQ(HitsAt({400, 400}), (Names{"front"}));
    EXPECT_EQ(HitsAt({1000, 1800}), Names{});
    // Moving "back" to the end of the canvas puts it and its child above "front".
    back->transform().SetAsLastSibling();
    EXPECT_EQ(HitsAt({150, 150}), (Names{"badge", "back", "front"}));
}

struct BlockCase {
    const char* name;
    // A plain function pointer, so the rows can only be lambdas without captures; they get the
    // fixture as an argument instead.
    void (*apply)(UiRaycastTest& t);
    Names expect;
};

TEST_F(UiRaycastTest, WhatDoesNotTakeHitsLetsThemThrough) {
    // Each row is applied to a fresh layout (the fixture's), then undone by rebuilding.
    const BlockCase cases[] = {
        {"front inactive", [](UiRaycastTest& t) { t.front->gameObject().SetActive(false); }, {"badge", "back"}},
        {"front not a raycast target", [](UiRaycastTest& t) { t.front->raycastTarget = false; }, {"badge", "back"}},
        {"front image disabled", [](UiRaycastTest& t) { t.front->SetEnabled(false); }, {"badge", "back"}},
        {"back inactive hides its child", [](UiRaycastTest& t) { t.back->gameObject().SetActive(false); }, {"front"}},
        {"group on back lets hits through",
         [](UiRaycastTest& t) { t.back->gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false; },
         {"front"}},
        {"group ignoring parents blocks again",
         [](UiRaycastTest& t) {
             // This alone would take both "back" and "badge" out; the group on the next line cuts
             // "badge" loose from it, so only "back" stays missing.
             t.back->gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
             t.badge->gameObject().AddComponent<ui::CanvasGroup>().ignoreParentGroups = true;
         },
         {"front", "badge"}},
        {"disabled group has no effect",
         [](UiRaycastTest& t) {
             auto& g = t.front->gameObject().AddComponent<ui::CanvasGroup>();
             g.blocksRaycasts = false;
             // Were the group still enabled, its false blocksRaycasts would remove "front" from
             // the list.
             g.SetEnabled(false);
         },
         {"front", "badge", "back"}},
        {"front scaled to nothing", [](UiRaycastTest& t) { t.front->transform().SetLocalScale(glm::vec3(0.0f)); },
         {"badge", "back"}},
    };
    for (const BlockCase& c : cases) {
        // "badge" is left out of the loop because it goes with its parent "back".
        for (ui::Image* i : {back, front}) world().Destroy(i->gameObject());
        Step();
        // "back" has to be made before "front" again, since sibling order decides which is on top.
        back = &MakeImage("back", {0, 0}, {300, 300});
        badge = &MakeImage("badge", {100, 100}, {100, 100}, &back->gameObject());
        front = &MakeImage("front", {120, 120}, {300, 300});
        c.apply(*this);
        // No frame runs between the change and the cast, so each change has to count at once.
        EXPECT_EQ(HitsAt({150, 150}), c.expect) << c.name;
    }
}

TEST_F(UiRaycastTest, CanvasesStackBySortingOrder) {
    // The fixture's canvas has order 0, so 5 and -1 put one canvas on each side of it. Both new
    // images fill the screen and so are hit at any point on it.
    ui::Canvas& overlay = MakeCanvas("overlay", 5);
    MakeImage("popup", {0, 0}, {1080, 1920}, &overlay.gameObject());
    ui::Canvas& underlay = MakeCanvas("underlay", -1); // enabled last, still below
    MakeImage("backdrop", {0, 0}, {1080, 1920}, &underlay.gameObject());
    EXPECT_EQ(HitsAt({150, 150}), (Names{"popup", "front", "badge", "back", "backdrop"}));
    overlay.gameObject().SetActive(false);
    EXPECT_EQ(HitsAt({150, 150}).front(), "front");
}

TEST_F(UiRaycastTest, RotatedGraphicsAreHitOnlyInsideTheirRectangle) {
    ui::Image& diamond = MakeImage("diamond", {500, 500}, {100, 100});
    // With the pivot in the middle, the object turns about its centre and Position() gives that
    // centre, from which the points below are measured.
    ui::RectTransform::Of(diamond.gameObject())->SetPivot({0.5f, 0.5f});
    diamond.transform().SetLocalEulerAngles({0, 0, 45});
    const glm::vec3 c = diamond.transform().Position();
    EXPECT_EQ(HitsAt({c.x, c.y + 65}), Names{"diamond"}) << "the upper tip reaches 70.7 above the centre";
    // Turned by 45 degrees, the square covers points whose x and y offsets add up to at most 70.7.
    // Here they add up to 90, though 45 each way would be inside the unrotated half width of 50.
    EXPECT_EQ(HitsAt({c.x + 45, c.y + 45}), Names{}) << "the unrotated corner is empty";
}

TEST_F(UiRaycastTest, TextsTakeHitsOverTheirWholeRectangle) {
    auto& label = MakeRect("label", {600, 600}, {300, 80}).gameObject().AddComponent<ui::Text>();
    label.text = "hi";
    // The label spans 600 to 900 by 600 to 680, so this point is just inside its upper right
    // corner; the hit must come from the rectangle, not from the letters.
    EXPECT_EQ(HitsAt({880, 670}), Names{"label"});
    label.raycastTarget = false;
    EXPECT_EQ(HitsAt({880, 670}), Names{});
}

} // namespace
} // namespace wg
