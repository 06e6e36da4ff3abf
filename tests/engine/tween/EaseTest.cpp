/*
 * Checks the easing curves against a table of precomputed values, along with their handling of
 * out-of-range time and the conversion between curves and names. The loops over all curves cast
 * the numbers from 0 to kEaseCount - 1 to Ease, so they need the enumerators to be contiguous from
 * 0.
 */
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace wg::tween {
namespace {

struct EaseRow {
    Ease ease;
    std::array<float, 5> values; // at t = 0, 0.25, 0.5, 0.75, 1, from the curves' closed forms
};

// Each Out row mirrors its In row by Out(t) = 1 - In(1 - t): InBack at 0.75 is 0.1825903, so
// OutBack at 0.25 is 0.8174097. The InOut rows pass through 0.5 at the middle. Back and Elastic
// leave the range 0 to 1 on purpose, so Evaluate may clamp the time but not the result.
const EaseRow kRows[] = {
    {Ease::Linear, {0.0f, 0.2500000f, 0.5000000f, 0.7500000f, 1.0f}},
    {Ease::InSine, {0.0f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::OutSine, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::InOutSine, {0.0f, 0.1464466f, 0.5000000f, 0.8535534f, 1.0f}},
    {Ease::InQuad, {0.0f, 0.0625000f, 0.2500000f, 0.5625000f, 1.0f}},
    {Ease::OutQuad, {0.0f, 0.4375000f, 0.7500000f, 0.9375000f, 1.0f}},
    {Ease::InOutQuad, {0.0f, 0.1250000f, 0.5000000f, 0.8750000f, 1.0f}},
    {Ease::InCubic, {0.0f, 0.0156250f, 0.1250000f, 0.4218750f, 1.0f}},
    {Ease::OutCubic, {0.0f, 0.5781250f, 0.8750000f, 0.9843750f, 1.0f}},
    {Ease::InOutCubic, {0.0f, 0.0625000f, 0.5000000f, 0.9375000f, 1.0f}},
    {Ease::InQuart, {0.0f, 0.0039062f, 0.0625000f, 0.3164062f, 1.0f}},
    {Ease::OutQuart, {0.0f, 0.6835938f, 0.9375000f, 0.9960938f, 1.0f}},
    {Ease::InOutQuart, {0.0f, 0.0312500f, 0.5000000f, 0.9687500f, 1.0f}},
    {Ease::InQuint, {0.0f, 0.0009766f, 0.0312500f, 0.2373047f, 1.0f}},
    {Ease::OutQuint, {0.0f, 0.7626953f, 0.9687500f, 0.9990234f, 1.0f}},
    {Ease::InOutQuint, {0.0f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0f}},
    {Ease::InExpo, {0.0f, 0.0055243f, 0.0312500f, 0.1767767f, 1.0f}},
    {Ease::OutExpo, {0.0f, 0.8232233f, 0.9687500f, 0.9944757f, 1.0f}},
    {Ease::InOutExpo, {0.0f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0f}},
    {Ease::InCirc, {0.0f, 0.0317542f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::OutCirc, {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::InOutCirc, {0.0f, 0.0669873f, 0.5000000f, 0.9330127f, 1.0f}},
    {Ease::InBack, {0.0f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::OutBack, {0.0f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0f}},
    {Ease::InOutBack, {0.0f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0f}},
    {Ease::InElastic, {0.0f, -0.0055243f, -0.0156250f, 0.0883883f, 1.0f}},
    {Ease::OutElastic, {0.0f, 0.9116117f, 1.0156250f, 1.0055243f, 1.0f}},
    {Ease::InOutElastic, {0.0f, 0.0119694f, 0.5000000f, 0.9880306f, 1.0f}},
    {Ease::InBounce, {0.0f, 0.0273438f, 0.2343750f, 0.5273438f, 1.0f}},
    {Ease::OutBounce, {0.0f, 0.4726562f, 0.7656250f, 0.9726562f, 1.0f}},
    {Ease::InOutBounce, {0.0f, 0.1171875f, 0.5000000f, 0.8828125f, 1.0f}},
};

TEST(Ease, EveryCurveMatchesItsClosedFormAtSamplePoints) {
    // A curve added to the count without a row here stops the build instead of going untested.
    static_assert(std::size(kRows) == static_cast<std::size_t>(kEaseCount), "one row per curve");
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseRow& row : kRows) {
        for (std::size_t i = 0; i < 5; ++i) {
            // The table is rounded to seven decimals, so the tolerance covers that rounding and
            // float error in the curve functions.
            EXPECT_NEAR(Evaluate(row.ease, times[i]), row.values[i], 2e-6f)
                << EaseName(row.ease) << " at t=" << times[i];
        }
        // Tweens land exactly on their end points, so the curves must too.
        EXPECT_EQ(Evaluate(row.ease, 0.0f), 0.0f) << EaseName(row.ease);
        // Some formulas miss their ends and need these cases handled apart: the exponential
        // 2^(10(t - 1)) gives about 0.001 at t = 0, not 0.
        EXPECT_EQ(Evaluate(row.ease, 1.0f), 1.0f) << EaseName(row.ease);
    }
}

TEST(Ease, TimeOutsideTheUnitRangeIsClamped) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << EaseName(ease);
        // NaN compares false with both limits, so a plain std::clamp would pass it through. It has
        // to be turned into the start value explicitly.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f) << EaseName(ease);
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease) << EaseName(ease);
    }
    // The loop above would also pass if a name were wrong in both directions, so a few spellings
    // are pinned as literals.
    EXPECT_EQ(ParseEase("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("InOutBack"), Ease::InOutBack);
    EXPECT_EQ(ParseEase("Linear"), Ease::Linear);
    // Parsing is exact: wrong case, an extra letter, a prefix with no curve and an inner space
    // must all fail rather than match something close.
    for (const char* bad : {"", "outquad", "OutQuadd", "InOut", "Out Quad", "Flash"}) {
        EXPECT_FALSE(ParseEase(bad).has_value()) << '"' << bad << '"';
    }
}

} // namespace
} // namespace wg::tween
