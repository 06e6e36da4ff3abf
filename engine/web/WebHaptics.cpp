#include "engine/web/WebHaptics.h"

#include <emscripten/emscripten.h>

EM_JS(int, wg_vibrate_supported, (), { return typeof navigator !== 'undefined' && 'vibrate' in navigator ? 1 : 0; });

// Milliseconds on, off, on ...; a browser that refuses (no user gesture yet) just returns false.
EM_JS(void, wg_vibrate, (int a, int b, int c), {
    try {
        navigator['vibrate'](b > 0 ? [a, b, c] : [a]);
    } catch (e) {
    }
});

namespace wg {

WebHaptics::WebHaptics() : _supported(wg_vibrate_supported() != 0) {}

void WebHaptics::Play(HapticPreset preset) {
    if (!_supported) return;
    switch (preset) {
    case HapticPreset::Success: wg_vibrate(20, 60, 35); break;
    case HapticPreset::Failure: wg_vibrate(60, 40, 60); break;
    case HapticPreset::MediumImpact: wg_vibrate(18, 0, 0); break;
    case HapticPreset::RigidImpact: wg_vibrate(10, 0, 0); break;
    }
}

} // namespace wg
