/*
 * Maps normalised time to eased progress with closed-form curves, and converts between curve
 * values and their text names. Evaluate settles both ends before choosing a formula, so the
 * formulas see t strictly between 0 and 1. Several in-out curves are assembled from their in curve
 * by InOutOf, and the bounce family is derived from OutBounce.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace wg::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
// With this factor InBack dips to about -0.1 near t = 0.42 before it rises to 1.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Pow2(float x) { return std::exp2(x); }

// Four parabolas that meet at height 1. At t = 1/d the first gives n/(d*d) = 1, and the second
// starts there at 0.25 + 0.75 = 1, then sinks to 0.75 at t = 1.5/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out curves built from the in curve: first half is In(2t)/2, second half mirrors it.
template <class In>
float InOutOf(In in, float t) {
    // The halves join smoothly in value because in(1) is 1. For a quadratic, t = 0.25 gives 0.25 *
    // 0.5 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float InPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i) r *= t;
    return r;
}

// The order must match the Ease enum: EaseName indexes this table by enum value and ParseEase
// casts a position back. A name out of place would make content files select another curve.
constexpr std::array<std::string_view, kEaseCount> kNames{
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

} // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also catches NaN
    // Returning the ends directly keeps them exact where a formula misses: InExpo would give
    // 2^-10, about 0.001, at 0, and OutExpo would stop the same distance short of 1.
    if (t >= 1.0f) return 1.0f;
    auto power = [](int p) { return [p](float x) { return InPower(x, p); }; };
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return 1.0f - InPower(1.0f - t, 2);
    case Ease::InOutQuad: return InOutOf(power(2), t);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return 1.0f - InPower(1.0f - t, 3);
    case Ease::InOutCubic: return InOutOf(power(3), t);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return 1.0f - InPower(1.0f - t, 4);
    case Ease::InOutQuart: return InOutOf(power(4), t);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return 1.0f - InPower(1.0f - t, 5);
    case Ease::InOutQuint: return InOutOf(power(5), t);
    case Ease::InExpo: return Pow2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - Pow2(-10.0f * t);
    case Ease::InOutExpo:
        // Both branches give 0.5 at the midpoint, where each power of two is 1.
        return t < 0.5f ? Pow2(20.0f * t - 10.0f) * 0.5f : (2.0f - Pow2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return InOutOf([](float x) { return 1.0f - std::sqrt(1.0f - x * x); }, t);
    case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return InOutOf([](float x) { return (kBackInOut + 1.0f) * x * x * x - kBackInOut * x * x; }, t);
    case Ease::InElastic: return -Pow2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OutElastic: return Pow2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic: {
        const float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
        return t < 0.5f ? -(Pow2(20.0f * t - 10.0f) * s) * 0.5f : Pow2(-20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOutOf([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
    }
    // Reached by a value outside the enum, which is treated as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative enum value turns into a huge unsigned index, so the one comparison rejects both
    // directions.
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

} // namespace wg::tween
