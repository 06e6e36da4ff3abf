#include "engine/haptics/HapticsBackend.h"

#include "engine/core/StaticState.h"

namespace wg {
namespace {

// What Current() is while no back end is installed.
class NoHapticsBackend final : public HapticsBackend {
public:
    void Play(HapticPreset) override {}
    bool IsSupported() const override { return false; }
};

NoHapticsBackend& None() {
    // Never destroyed, like the back ends the program installs for the whole run.
    static NoHapticsBackend* none = new NoHapticsBackend();
    return *none;
}

HapticsBackend*& CurrentSlot() {
    static HapticsBackend** slot = [] {
        static HapticsBackend* current = nullptr; // nullptr: none installed
        StaticState::RegisterReset("HapticsBackend", [] { current = nullptr; });
        return &current;
    }();
    return *slot;
}

} // namespace

HapticsBackend::~HapticsBackend() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void HapticsBackend::SetCurrent(HapticsBackend* backend) {
    CurrentSlot() = backend == &None() ? nullptr : backend;
}

HapticsBackend& HapticsBackend::Current() {
    HapticsBackend* current = CurrentSlot();
    return current ? *current : None();
}

ScopedHapticsBackend::ScopedHapticsBackend(HapticsBackend& backend) : _previous(&HapticsBackend::Current()) {
    HapticsBackend::SetCurrent(&backend);
}

ScopedHapticsBackend::~ScopedHapticsBackend() { HapticsBackend::SetCurrent(_previous); }

} // namespace wg
