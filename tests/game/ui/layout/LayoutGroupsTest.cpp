// Where the layout groups put their elements, and how big they say they are, for the small and
// degenerate groups the screens can meet: a grid's last short row, an empty group, no columns, a
// row whose elements are all hidden.
#include "game/ui/layout/LayoutGroups.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

enum class Kind { Matrix, Horizontal };

struct LayoutCase {
    const char* name;
    Kind kind;
    std::vector<glm::vec2> sizes;
    std::vector<bool> active; // empty: all active
    int columns;
    float spacing;
    float verticalSpacing;
    int rows; // the matrix's; unused for a row
    float width;
    float height; // the matrix's; unused for a row
    // Each element's anchored position afterwards; nullopt: where it was (nothing laid out).
    std::vector<std::optional<glm::vec2>> positions;
};

// Where each element starts, so that "not laid out" shows.
constexpr glm::vec2 kUntouched{123.0f, 456.0f};

class LayoutGroupsTest : public test::GameWorldTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    struct Counter {
        int count = 0;
        void On() { ++count; }
    };
};

TEST_P(LayoutGroupsTest, PlacesItsElementsAndReportsItsSize) {
    const LayoutCase& c = GetParam();
    GameObject& groupObject = world().CreateObject("Group");
    groupObject.AddComponent<ui::RectTransform>();
    IBaseLayoutGroup* group = nullptr;
    BaseMatrixLayoutGroup* matrix = nullptr;
    BaseHorizontalLayoutGroup* row = nullptr;
    if (c.kind == Kind::Matrix) {
        group = matrix = &groupObject.AddComponent<BaseMatrixLayoutGroup>();
        matrix->columns = c.columns;
        matrix->verticalSpacing = c.verticalSpacing;
    } else {
        group = row = &groupObject.AddComponent<BaseHorizontalLayoutGroup>();
    }
    group->spacing = c.spacing;
    group->align = IBaseLayoutGroup::Align::Center;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
        GameObject& o = world().CreateObject("Element " + std::to_string(i), &groupObject.transform());
        ui::RectTransform& rect = o.AddComponent<ui::RectTransform>();
        rect.SetSizeDelta(c.sizes[i]);
        rect.SetAnchoredPosition(kUntouched);
        o.AddComponent<ui::Image>();
        group->elements.push_back(&o.AddComponent<Base>());
        if (!c.active.empty() && !c.active[i]) o.SetActive(false);
    }
    Counter updates;
    group->onLayoutUpdated.Subscribe<&Counter::On>(&updates);

    group->UpdateLayout();

    EXPECT_EQ(updates.count, 1) << "the layout is announced even when nothing moved";
    if (matrix) {
        EXPECT_EQ(matrix->Rows(), c.rows);
        EXPECT_FLOAT_EQ(matrix->GetTotalWidth(), c.width);
        EXPECT_FLOAT_EQ(matrix->GetTotalHeight(), c.height);
    } else {
        EXPECT_FLOAT_EQ(row->GetTotalWidth(), c.width);
    }
    ASSERT_EQ(c.positions.size(), group->elements.size());
    for (size_t i = 0; i < c.positions.size(); ++i) {
        const glm::vec2 at = group->elements[i]->GetAnchoredPosition();
        const glm::vec2 expected = c.positions[i].value_or(kUntouched);
        EXPECT_FLOAT_EQ(at.x, expected.x) << "element " << i;
        EXPECT_FLOAT_EQ(at.y, expected.y) << "element " << i;
    }
    group->onLayoutUpdated.Unsubscribe<&Counter::On>(&updates);
}

const glm::vec2 kCell{100.0f, 50.0f};
constexpr std::nullopt_t kStays = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Groups, LayoutGroupsTest,
    ::testing::Values(
        // Three rows for five, the last one short; rows are 50 high and 20 apart, not 10.
        LayoutCase{"FiveInTwoColumns", Kind::Matrix, {kCell, kCell, kCell, kCell, kCell}, {}, 2, 10.0f, 20.0f,
                   3, 210.0f, 190.0f,
                   {glm::vec2{-55.0f, 70.0f}, glm::vec2{55.0f, 70.0f}, glm::vec2{-55.0f, 0.0f}, glm::vec2{55.0f, 0.0f},
                    glm::vec2{-55.0f, -70.0f}}},
        LayoutCase{"FourFillTwoRows", Kind::Matrix, {kCell, kCell, kCell, kCell}, {}, 2, 10.0f, 20.0f, 2, 210.0f, 120.0f,
                   {glm::vec2{-55.0f, 35.0f}, glm::vec2{55.0f, 35.0f}, glm::vec2{-55.0f, -35.0f}, glm::vec2{55.0f, -35.0f}}},
        LayoutCase{"OneInThreeColumns", Kind::Matrix, {kCell}, {}, 3, 10.0f, 20.0f, 1, 320.0f, 50.0f,
                   {glm::vec2{-110.0f, 0.0f}}},
        LayoutCase{"EmptyMatrix", Kind::Matrix, {}, {}, 3, 10.0f, 20.0f, 0, 0.0f, 0.0f, {}},
        LayoutCase{"NoColumns", Kind::Matrix, {kCell, kCell, kCell}, {}, 0, 10.0f, 20.0f, 0, 0.0f, 0.0f,
                   {kStays, kStays, kStays}},
        LayoutCase{"RowCentred", Kind::Horizontal, {{100.0f, 40.0f}, {50.0f, 40.0f}, {100.0f, 40.0f}}, {}, 0, 10.0f, 0.0f,
                   0, 270.0f, 0.0f,
                   {glm::vec2{-85.0f, kUntouched.y}, glm::vec2{0.0f, kUntouched.y}, glm::vec2{85.0f, kUntouched.y}}},
        // A hidden element takes no room in a row.
        LayoutCase{"RowSkipsTheHidden", Kind::Horizontal, {{100.0f, 40.0f}, {50.0f, 40.0f}, {100.0f, 40.0f}},
                   {true, false, true}, 0, 10.0f, 0.0f, 0, 210.0f, 0.0f,
                   {glm::vec2{-55.0f, kUntouched.y}, kStays, glm::vec2{55.0f, kUntouched.y}}},
        LayoutCase{"RowWithNothingShown", Kind::Horizontal, {{100.0f, 40.0f}, {50.0f, 40.0f}}, {false, false}, 0, 10.0f,
                   0.0f, 0, 0.0f, 0.0f, {kStays, kStays}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace wg
