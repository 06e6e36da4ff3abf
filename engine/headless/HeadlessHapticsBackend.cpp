/*
 * Records haptic presets with the world's frame and time instead of vibrating, so that they can be
 * counted afterwards.
 */
#include "engine/headless/HeadlessHapticsBackend.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/core/World.h"

namespace wg {

void HeadlessHapticsBackend::Play(HapticPreset preset) {
    // An unsupported device leaves no record, so Count covers only presets played while support
    // was on.
    if (!supported) return;
    const World* w = World::Current();
    _plays.push_back({preset, w ? w->Time().frameCount : -1, w ? w->Time().unscaledTime : 0.0});
}

int HeadlessHapticsBackend::Count(HapticPreset preset) const {
    return static_cast<int>(
        std::count_if(_plays.begin(), _plays.end(), [preset](const Record& r) { return r.preset == preset; }));
}

HeadlessHapticsBackend& HeadlessHapticsBackend::Shared() {
    // Never destroyed: back ends may still be torn down after it at exit.
    static HeadlessHapticsBackend* shared = [] {
        auto* b = new HeadlessHapticsBackend();
        // Support is switched back on too, so a test that turned it off does not affect the next
        // one.
        StaticState::RegisterReset("HeadlessHapticsBackend", [b] {
            b->Clear();
            b->supported = true;
        });
        return b;
    }();
    return *shared;
}

} // namespace wg
