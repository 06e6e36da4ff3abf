#pragma once
// Seedable random streams with distributions written here, so that one seed gives the same draws
// on every compiler and standard library (the standard distributions differ between them).
//   Gameplay: refill draws, fallback patterns, booster picks, pool-independent game rules.
//   Shuffle:  the dedicated shuffle generator.
//   Cosmetic: pool picks, particles, shakes; how many of those happen never changes a turn.
#include <cstdint>

namespace wg {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both bounds reachable.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();
    uint64_t DrawCount() const { return _draws; }

private:
    uint64_t _state[2]{};
    uint64_t _draws = 0;
};

namespace Random {
RandomStream& Gameplay();
RandomStream& Shuffle();
RandomStream& Cosmetic();
// One seed makes all three repeatable; each stream gets its own derived seed.
void SeedAll(uint64_t seed);
void SeedFromClock();
} // namespace Random

} // namespace wg
