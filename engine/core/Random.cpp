/*
 * Produces repeatable pseudo-random numbers from a 128-bit state. Seed expands one number into
 * that state, NextU32 advances it, and every distribution is built on NextU32, so the order and
 * number of calls decide all later results. The three global streams keep separate states, so
 * drawing from one leaves the others alone.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace wg {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    _state[0] = SplitMix(x);
    _state[1] = SplitMix(x);
    // An all-zero state would stay zero and return 0 forever.
    if (_state[0] == 0 && _state[1] == 0) _state[1] = 1;
    _draws = 0;
}

// xoroshiro128**
uint32_t RandomStream::NextU32() {
    const uint64_t s0 = _state[0];
    uint64_t s1 = _state[1];
    const uint64_t result = Rotl(s0 * 5, 7) * 9;
    s1 ^= s0;
    _state[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    _state[1] = Rotl(s1, 37);
    ++_draws;
    return static_cast<uint32_t>(result >> 32);
}

int RandomStream::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased for every span.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    // The high half of m is the result and the low half decides rejection. With span 6, a draw of
    // 0xC0000000 gives m = 0x480000000, so the offset is 4.
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, 4 for span 6. It is always below span, so the costly modulo is
        // skipped when low >= span. Each redraw also adds to DrawCount.
        const auto threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

float RandomStream::Value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 are reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

namespace Random {
namespace {
RandomStream g_gameplay{1}, g_shuffle{2}, g_cosmetic{3};
} // namespace
RandomStream& Gameplay() { return g_gameplay; }
RandomStream& Shuffle() { return g_shuffle; }
RandomStream& Cosmetic() { return g_cosmetic; }
// x advances with each SplitMix call, so reordering these lines changes what every stream yields
// for a given seed.
void SeedAll(uint64_t seed) {
    uint64_t x = seed;
    g_gameplay.Seed(SplitMix(x));
    g_shuffle.Seed(SplitMix(x));
    g_cosmetic.Seed(SplitMix(x));
}
void SeedFromClock() {
    SeedAll(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}
} // namespace Random

} // namespace wg
