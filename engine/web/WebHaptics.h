#pragma once
// Haptics through the browser's vibration call.
//   [x] navigator.vibrate patterns for every preset (Android browsers)
//   [ ] nothing where the browser has no vibration (iOS Safari, desktops): silently no-op
#include "engine/haptics/HapticsBackend.h"

namespace wg {

class WebHaptics final : public HapticsBackend {
public:
    WebHaptics();
    void Play(HapticPreset preset) override;
    bool IsSupported() const override { return _supported; }

private:
    bool _supported;
};

} // namespace wg
