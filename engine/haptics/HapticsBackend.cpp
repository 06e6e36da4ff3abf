#include "engine/haptics/HapticsBackend.h"

#include "engine/core/StaticState.h"
#include "engine/headless/HeadlessHapticsBackend.h"

namespace wg {
namespace {

HapticsBackend*& CurrentSlot() {
    static HapticsBackend** slot = [] {
        static HapticsBackend* current = nullptr; // nullptr: the shared headless recorder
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
    CurrentSlot() = backend == &HeadlessHapticsBackend::Shared() ? nullptr : backend;
}

HapticsBackend& HapticsBackend::Current() {
    HapticsBackend* current = CurrentSlot();
    return current ? *current : HeadlessHapticsBackend::Shared();
}

ScopedHapticsBackend::ScopedHapticsBackend(HapticsBackend& backend) : _previous(&HapticsBackend::Current()) {
    HapticsBackend::SetCurrent(&backend);
}

ScopedHapticsBackend::~ScopedHapticsBackend() { HapticsBackend::SetCurrent(_previous); }

} // namespace wg
