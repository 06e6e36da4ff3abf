/*
 * Turns distance into a fog share and holds the one fog record that all callers share.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticState.h"

namespace wg {

float SceneFog::Amount(float distance) const {
    if (!enabled) return 0.0f;
    const float d = std::max(0.0f, distance);
    float visibility = 1.0f;
    switch (mode) {
    case FogMode::Linear:
        // A zero-width band is a hard edge, not a division by zero.
        visibility = endDistance > startDistance ? (endDistance - d) / (endDistance - startDistance)
                                                 : (d < endDistance ? 1.0f : 0.0f);
        break;
    case FogMode::Exponential: visibility = std::exp(-density * d); break;
    case FogMode::ExponentialSquared: visibility = std::exp(-(density * d) * (density * d)); break;
    }
    // Linear fog from 0 to 300 at distance 75 has visibility 0.75, so the result is 0.25. The
    // clamp covers distances outside the band.
    return 1.0f - std::clamp(visibility, 0.0f, 1.0f);
}

SceneFog& RenderSettings::Fog() {
    static SceneFog* fog = [] {
        static SceneFog f;
        // Assigns in place, so references from earlier Fog calls stay valid after a reset.
        StaticState::RegisterReset("RenderSettings", [] { f = SceneFog{}; });
        return &f;
    }();
    return *fog;
}

} // namespace wg
