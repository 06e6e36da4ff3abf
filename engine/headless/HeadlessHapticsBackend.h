#pragma once
// Headless haptics: plays nothing, records every preset with the frame and time it was asked for.
//   [x] every preset recorded, in order
//   [ ] no feel: nothing vibrates
#include <cstdint>
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace wg {

class HeadlessHapticsBackend final : public HapticsBackend {
public:
    struct Record {
        HapticPreset preset;
        int64_t frame; // the world's frame count, -1 without a world
        double time;   // unscaled seconds
    };

    void Play(HapticPreset preset) override;
    bool IsSupported() const override { return supported; }

    const std::vector<Record>& Plays() const { return _plays; }
    int Count(HapticPreset preset) const;
    void Clear() { _plays.clear(); }

    // An unsupported device records nothing.
    bool supported = true;

    // One recorder for the whole process, which the test fixtures install; the static-state reset
    // empties it.
    static HeadlessHapticsBackend& Shared();

private:
    // Room for a long game's feedback, made with the back end, so recording stays off the heap.
    static constexpr std::size_t kReservedPlays = 4096;
    std::vector<Record> _plays = [] {
        std::vector<Record> plays;
        plays.reserve(kReservedPlays);
        return plays;
    }();
};

} // namespace wg
