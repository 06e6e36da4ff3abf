#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CharConv.h"

// The replacement is what the browser build runs; here it is held to the standard library's own
// floating-point <charconv>, which this toolchain has.
namespace wg {
namespace {

template <class F>
std::string Standard(F value) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

template <class F>
std::string Portable(F value) {
    char buffer[400];
    char* end = CharConv::portable::Shortest(buffer, buffer + sizeof buffer, value);
    return end ? std::string(buffer, end) : "<none>";
}

// Values that sit on the edges of the algorithm: powers of two (lopsided intervals), whole
// numbers where the fixed form wins or ties, tiny and huge magnitudes, denormals, signed zero.
template <class F>
std::vector<F> EdgeValues() {
    using L = std::numeric_limits<F>;
    std::vector<F> v = {F(0),     -F(0),    F(1),        F(0.1),     F(0.3),     F(2) / F(3), F(100),
                        F(1e5),   F(1e6),   F(1e7),      F(123456789), F(1e15),  F(1e16),     F(1e20),
                        F(1e-3),  F(1e-4),  F(1e-5),     F(0.016667), F(1080),   F(-2.5),     L::max(),
                        L::min(), L::denorm_min(), L::lowest(), L::epsilon(), F(9.5367431640625e-07)};
    for (int e = -150; e <= 130; ++e) {
        v.push_back(std::ldexp(F(1), e));
        v.push_back(std::nextafter(std::ldexp(F(1), e), F(0)));
        v.push_back(std::nextafter(std::ldexp(F(1), e), L::infinity()));
    }
    for (long long p = 1; p < 1000000000000000000LL; p *= 10) {
        v.push_back(static_cast<F>(p));
        v.push_back(static_cast<F>(p * 7 + 3));
    }
    return v;
}

TEST(CharConv, ShortestMatchesTheStandardLibraryForFloats) {
    std::vector<float> values = EdgeValues<float>();
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (std::isfinite(f)) values.push_back(f);
    }
    // The game's own range: positions, durations and sizes with a few decimals.
    for (int i = -20000; i <= 20000; ++i) values.push_back(static_cast<float>(i) / 100.0f);
    int mismatches = 0;
    for (float f : values) {
        if (Standard(f) != Portable(f) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << f << ": standard " << Standard(f) << ", portable " << Portable(f);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CharConv, ShortestMatchesTheStandardLibraryForDoubles) {
    std::vector<double> values = EdgeValues<double>();
    std::mt19937_64 rng(11);
    for (int i = 0; i < 50000; ++i) {
        const double d = std::bit_cast<double>(static_cast<uint64_t>(rng()));
        if (std::isfinite(d)) values.push_back(d);
    }
    for (int i = -20000; i <= 20000; ++i) values.push_back(static_cast<double>(i) / 1000.0);
    int mismatches = 0;
    for (double d : values) {
        if (Standard(d) != Portable(d) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << d << ": standard " << Standard(d) << ", portable " << Portable(d);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CharConv, FixedMatchesTheStandardLibrary) {
    const double values[] = {0.0, -0.0, 0.005, 0.015, 0.025, 1.005, 2.675, -1.5, 1e9, 123.456, 1e-7, 0.125, 3.0e38};
    for (double d : values) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            char standard[400], portable[400];
            const auto r = std::to_chars(standard, standard + sizeof standard, d, std::chars_format::fixed, decimals);
            char* end = CharConv::portable::Fixed(portable, portable + sizeof portable, d, decimals);
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(std::string(standard, r.ptr), std::string(portable, end)) << d << " with " << decimals;
        }
    }
}

TEST(CharConv, ShortestRefusesABufferTooSmall) {
    char buffer[3];
    EXPECT_EQ(CharConv::portable::Shortest(buffer, buffer + sizeof buffer, 0.125f), nullptr);
    EXPECT_NE(CharConv::portable::Shortest(buffer, buffer + sizeof buffer, 0.5f), nullptr);
}

TEST(CharConv, ParseStopsAndFailsWhereTheStandardLibraryDoes) {
    const char* inputs[] = {"1.5",  "-0.25", "12px", "3e",    "3e+",  "2E-3x", ".5",    "5.",     "+1",
                            " 1",   "",      "-",    ".",     "e5",   "inf",   "-Infinity", "nan", "nan(x1)",
                            "1e999", "-1e999", "1e-999", "0x10", "007", "1.2.3", "123456789012345678901234567890"};
    for (const char* text : inputs) {
        const std::string s(text);
        double standardValue = -7.0, portableValue = -7.0;
        const auto a = std::from_chars(s.data(), s.data() + s.size(), standardValue);
        const auto b = CharConv::portable::Parse(s.data(), s.data() + s.size(), portableValue);
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
        EXPECT_EQ(a.ec, b.ec) << '"' << s << '"';
        if (a.ec == std::errc() && !std::isnan(standardValue)) {
            EXPECT_EQ(standardValue, portableValue) << '"' << s << '"';
        }
        float standardFloat = -7.0f, portableFloat = -7.0f;
        const auto c = std::from_chars(s.data(), s.data() + s.size(), standardFloat);
        const auto d = CharConv::portable::Parse(s.data(), s.data() + s.size(), portableFloat);
        EXPECT_EQ(c.ptr - s.data(), d.ptr - s.data()) << '"' << s << '"';
        EXPECT_EQ(c.ec, d.ec) << '"' << s << '"';
        if (c.ec == std::errc() && !std::isnan(standardFloat)) {
            EXPECT_EQ(standardFloat, portableFloat) << '"' << s << '"';
        }
    }
}

TEST(CharConv, ParseReadsBackWhatShortestWrote) {
    std::mt19937 rng(3);
    for (int i = 0; i < 20000; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        const std::string text = Portable(f);
        float back = 0.0f;
        CharConv::portable::Parse(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
    }
}

} // namespace
} // namespace wg
