/*
 * Checks the static tuning data: the formula that centres a grid of cells on the origin, the
 * clamping of the level loop, the shipped settings asset, and the service that hands its values
 * out. The formula and the clamp run from tables of inputs and expected results, with no world
 * behind them. The tests that need the asset go through GameSettingsTest, whose base sets up the
 * world; one of them edits the asset to see the service follow.
 */
#include "game/presentation/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/render/Shader.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameStaticDataService.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

struct LayoutCase {
    float unit;
    float gap;
    MatrixSize size;
    MatrixIndex index;
    glm::vec3 expected;
};

class CalculateLocalPositionTest : public ::testing::TestWithParam<LayoutCase> {};

// A cell's offset is its distance from the middle of the grid times unit plus gap, with x growing
// by column and z falling by row. For unit 2, gap 0.5 and 3 columns by 2 rows, cell (0, 0) lies
// one column and half a row off the middle, so x = -1 * 2.5 = -2.5 and z = 0.5 * 2.5 = 1.25.
TEST_P(CalculateLocalPositionTest, PlacesCellsSymmetricallyAroundTheOrigin) {
    const LayoutCase& c = GetParam();
    const glm::vec3 p = IGameStaticDataService::CalculateLocalPosition(c.unit, c.gap, c.size, c.index);
    EXPECT_NEAR(p.x, c.expected.x, 1e-6f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, CalculateLocalPositionTest,
    ::testing::Values(
        // 3 x 3 unit cells, no gap: corners and centre.
        LayoutCase{1.0f, 0.0f, {3, 3}, {0, 0}, {-1.0f, 0.0f, 1.0f}},
        LayoutCase{1.0f, 0.0f, {3, 3}, {2, 2}, {1.0f, 0.0f, -1.0f}},
        LayoutCase{1.0f, 0.0f, {3, 3}, {1, 1}, {0.0f, 0.0f, 0.0f}},
        // Wider cells with gaps, 3 columns by 2 rows.
        LayoutCase{2.0f, 0.5f, {3, 2}, {0, 0}, {-2.5f, 0.0f, 1.25f}},
        LayoutCase{2.0f, 0.5f, {3, 2}, {2, 1}, {2.5f, 0.0f, -1.25f}},
        // A single cell sits on the origin; a 2 x 2 grid around it.
        LayoutCase{1.0f, 0.0f, {1, 1}, {0, 0}, {0.0f, 0.0f, 0.0f}},
        LayoutCase{1.0f, 0.0f, {2, 2}, {0, 0}, {-0.5f, 0.0f, 0.5f}},
        LayoutCase{1.0f, 0.0f, {2, 2}, {1, 1}, {0.5f, 0.0f, -0.5f}},
        // Jellies inside a 3-wide block: (2,1) sits at local (1, 0, 0).
        LayoutCase{1.0f, 0.0f, {3, 3}, {2, 1}, {1.0f, 0.0f, 0.0f}}));

TEST(LevelSettings, OnValidateClampsTheLoopStart) {
    struct Row {
        int loop;
        int levels;
        int expected;
    };
    // Loop start, level count, expected result. With levels present the start is held between 1
    // and the count, so -4 becomes 1 and 7 of 3 becomes 3; without levels it becomes 0.
    const Row rows[] = {{0, 3, 1}, {-4, 3, 1}, {2, 3, 2}, {7, 3, 3}, {1, 0, 0}, {0, 0, 0}};
    for (const Row& row : rows) {
        GameSettings::LevelSettings s;
        s.loopLevelsFromLevel = row.loop;
        s.levels.assign(static_cast<std::size_t>(row.levels), "levels/001.json");
        s.OnValidate();
        EXPECT_EQ(s.loopLevelsFromLevel, row.expected) << row.loop << " with " << row.levels << " levels";
    }
}

class GameSettingsTest : public test::GameWorldTest {};

TEST_F(GameSettingsTest, ShippedSettingsHoldEveryColourAndPlausibleTimings) {
    const GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>();
    ASSERT_NE(settings, nullptr);
    for (JellyColorType color : kJellyColorTypes) {
        // nan is what a cell without a jelly reports, so it needs no material.
        if (color == JellyColorType::nan) continue;
        const ColorMaterial* entry = settings->colorSettings.Find(color);
        ASSERT_NE(entry, nullptr) << EnumName(color);
        ASSERT_NE(entry->colorSharedMaterial, nullptr);
        EXPECT_EQ(entry->colorSharedMaterial->Color().w, 1.0f);
        EXPECT_TRUE(entry->colorSharedMaterial->HasProperty(Shader::PropertyToID("_OverrideMainColorsLerp")));
        EXPECT_FALSE(entry->icon.empty());
    }
    const auto& j = settings->jellySettings;
    // A merge reads as a quick flick: the whole flight well under a second and a half.
    const float merge = j.MergeAnimationFlyDuration + j.MergeAnimationFlyToCounterDuration + j.MergeAnimationScaleDuration;
    EXPECT_GT(merge, 0.3f);
    EXPECT_LT(merge, 1.5f);
    EXPECT_LT(j.MergeAnimationFlyDuration, 1.0f);
    EXPECT_EQ(settings->levelSettings.levels.front(), "levels/001.json");
    EXPECT_GE(settings->levelSettings.loopLevelsFromLevel, 1);
}

TEST_F(GameSettingsTest, ServiceReadsTheAssetAtEveryCall) {
    GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>();
    ASSERT_NE(settings, nullptr);
    const GameStaticDataService service;
    EXPECT_EQ(service.JellyViewWidth(), settings->jellySettings.JellyViewWidth);
    EXPECT_EQ(service.MergeAnimationScaleEase(), settings->jellySettings.MergeAnimationScaleEase);
    // Written after the service was built, so a service that had copied its values on construction
    // would still return the old ones.
    settings->jellySettings.DelayBeforeMerge = 0.75f;
    settings->jellySettings.JellyHideAnimationEase = tween::Ease::InOutBounce;
    EXPECT_EQ(service.DelayBeforeMerge(), 0.75f);
    EXPECT_EQ(service.JellyHideAnimationEase(), tween::Ease::InOutBounce);
}

TEST(ColorMaterial, CopyHasItsOwnMaterial) {
    ColorMaterial source;
    source.colorType = JellyColorType::blue;
    source.icon = "goal.blue";
    source.colorSharedMaterial = std::make_shared<Material>("Jelly.blue");
    const int lerp = Shader::PropertyToID("_OverrideMainColorsLerp");
    const ColorMaterial copy = ColorMaterial::CopyOf(source);
    // The copy is const, but that protects only the pointer, not the material behind it, so the
    // write compiles and lands in the copy's material.
    copy.colorSharedMaterial->SetFloat(lerp, 1.0f);
    EXPECT_EQ(copy.colorType, JellyColorType::blue);
    EXPECT_EQ(copy.icon, "goal.blue");
    EXPECT_NE(copy.colorSharedMaterial, source.colorSharedMaterial);
    // A property that was never set reads as 0; a shared material would give the 1 written through
    // the copy.
    EXPECT_EQ(source.colorSharedMaterial->GetFloat(lerp), 0.0f);
}

} // namespace
} // namespace wg
