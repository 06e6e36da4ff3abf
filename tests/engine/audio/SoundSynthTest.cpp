#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace wg {
namespace {

constexpr int kRate = 44100;

// Dominant pitch of a stretch of samples, from its rising zero crossings.
double PitchOf(const std::vector<int16_t>& s, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
}

TEST(SoundSynth, EverySoundIsAudibleUnclippedAndStartsAndEndsInSilence) {
    for (std::string_view name : SoundSynth::Names()) {
        SCOPED_TRACE(std::string(name));
        const std::vector<int16_t> s = SoundSynth::Render(name, kRate);
        ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(SoundSynth::Length(name) * kRate)));
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000);   // heard on a phone speaker
        EXPECT_LT(peak, 30000);  // never clipped
        // No click at either end: the first and last samples are near silence.
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 600);
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 600);
    }
}

TEST(SoundSynth, SuccessRisesInPitchAndClickIsShort) {
    const std::vector<int16_t> success = SoundSynth::Render("success", kRate);
    const size_t note = kRate / 10;  // the arpeggio steps every 0.11 s
    EXPECT_LT(PitchOf(success, 0, note), PitchOf(success, 4 * note, 5 * note));
    EXPECT_LT(SoundSynth::Length("click"), 0.1f);
}

TEST(SoundSynth, UnknownNameOrRateGivesNothing) {
    EXPECT_TRUE(SoundSynth::Render("roar", kRate).empty());
    EXPECT_TRUE(SoundSynth::Render("click", 0).empty());
    EXPECT_EQ(SoundSynth::Length("roar"), 0.0f);
}

} // namespace
} // namespace wg
