/*
 * Checks how much fog covers a point at a given distance, from 0 for clear to 1 for fully fogged,
 * and that a static reset restores the defaults. Both tests change the one shared SceneFog that
 * RenderSettings hands out by reference.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class RenderSettingsTest : public test::WorldTest {};

TEST_F(RenderSettingsTest, FogAmountPerMode) {
    struct Case {
        FogMode mode;
        float distance;
        float expected;
    };
    // Linear fog runs over the band from 10 to 20, so 15 gives (15 - 10) / 10 = 0.5. Density 0.1
    // at distance 20 gives (0.1 * 20) squared = 4 as the exponent.
    const Case cases[] = {
        {FogMode::Linear, 5.0f, 0.0f},   {FogMode::Linear, 15.0f, 0.5f},
        {FogMode::Linear, 40.0f, 1.0f},  {FogMode::Exponential, 10.0f, 1.0f - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 20.0f, 1.0f - std::exp(-4.0f)}, {FogMode::Exponential, -3.0f, 0.0f},
    };
    SceneFog& fog = RenderSettings::Fog();
    fog.enabled = true;
    fog.startDistance = 10.0f;
    fog.endDistance = 20.0f;
    fog.density = 0.1f;
    for (const Case& c : cases) {
        fog.mode = c.mode;
        EXPECT_NEAR(fog.Amount(c.distance), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.distance;
    }
    fog.mode = FogMode::Linear;
    // The linear formula would divide by zero here, so the start distance itself must already
    // count as full fog.
    fog.endDistance = fog.startDistance;
    EXPECT_EQ(fog.Amount(9.0f), 0.0f) << "a zero-width band is a hard edge";
    EXPECT_EQ(fog.Amount(10.0f), 1.0f);
    fog.enabled = false;
    EXPECT_EQ(fog.Amount(100.0f), 0.0f);
}

// Outside a world test: a reset in the middle of one would undo the game's start-up.
TEST(RenderSettings, ResetRestoresDefaultFog) {
    SceneFog& fog = RenderSettings::Fog();
    fog.enabled = true;
    fog.color = {1, 0, 0, 1};
    fog.mode = FogMode::Linear;
    StaticState::ResetAll();
    // Reads through Fog() again so the check covers what callers see after the reset.
    EXPECT_FALSE(RenderSettings::Fog().enabled);
    EXPECT_EQ(RenderSettings::Fog().mode, FogMode::ExponentialSquared);
    EXPECT_EQ(RenderSettings::Fog().color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

} // namespace
} // namespace wg
