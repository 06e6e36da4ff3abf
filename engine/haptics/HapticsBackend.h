#pragma once
// What plays haptic feedback. Until the program sets one, the current back end is the
// process-wide headless recorder (HeadlessHapticsBackend::Shared()), which the static-state reset
// empties and puts back.
#include "engine/haptics/HapticPreset.h"

namespace wg {

class HapticsBackend {
public:
    // A back end that is current when it goes away stops being current.
    virtual ~HapticsBackend();

    virtual void Play(HapticPreset preset) = 0;
    // False where the device has no vibration; Play then does nothing.
    virtual bool IsSupported() const { return true; }

    // The back end stays owned by the caller; nullptr restores the headless recorder.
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
