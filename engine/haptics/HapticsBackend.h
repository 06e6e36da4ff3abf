#pragma once
// What plays haptic feedback. The program installs a back end (the simulator and the tests a
// headless recorder); with none installed, and after the static-state reset, the current back end
// is one without vibration: IsSupported is false and Play does nothing.
#include "engine/haptics/HapticPreset.h"

namespace wg {

class HapticsBackend {
public:
    // A back end that is current when it goes away stops being current.
    virtual ~HapticsBackend();

    virtual void Play(HapticPreset preset) = 0;
    // False where the device has no vibration; Play then does nothing.
    virtual bool IsSupported() const { return true; }

    // The back end stays owned by the caller; nullptr installs none.
    static void SetCurrent(HapticsBackend* backend);
    static HapticsBackend& Current();
};

// Makes a back end current for a scope, then restores the one before.
class ScopedHapticsBackend {
public:
    explicit ScopedHapticsBackend(HapticsBackend& backend);
    ~ScopedHapticsBackend();
    ScopedHapticsBackend(const ScopedHapticsBackend&) = delete;
    ScopedHapticsBackend& operator=(const ScopedHapticsBackend&) = delete;

private:
    HapticsBackend* _previous;
};

} // namespace wg
