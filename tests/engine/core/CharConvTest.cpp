/*
 * Compares the portable number conversion with the standard library in both directions. Writing is
 * checked in shortest and fixed form against std::to_chars, and reading against std::from_chars,
 * strtod, strtof and strtold. Inputs are hand-picked edge values, values around powers of two and
 * of ten, and random bit patterns from fixed seeds, so a failure can be repeated. Reading tests
 * compare the stopping point and the error as well as the value.
 */
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// to_chars writes no terminating zero, so the string is built from the end pointer it returns.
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
    // A null end means that the buffer was refused. The marker can't equal any number's text, so
    // it counts as a mismatch instead of building a string from a null pointer.
    return end ? std::string(buffer, end) : "<none>";
}

// Values that sit on the edges of the algorithm: powers of two (lopsided intervals), whole
// numbers where the fixed form wins or ties, tiny and huge magnitudes, denormals, signed zero.
template <class F>
std::vector<F> EdgeValues() {
    using L = std::numeric_limits<F>;
    // Values that F can't hold are rounded first: as a float, 123456789 becomes 123456792. The
    // last entry is exactly 2 to the power -20.
    std::vector<F> v = {F(0),     -F(0),    F(1),        F(0.1),     F(0.3),     F(2) / F(3), F(100),
                        F(1e5),   F(1e6),   F(1e7),      F(123456789), F(1e15),  F(1e16),     F(1e20),
                        F(1e-3),  F(1e-4),  F(1e-5),     F(0.016667), F(1080),   F(-2.5),     L::max(),
                        L::min(), L::denorm_min(), L::lowest(), L::epsilon(), F(9.5367431640625e-07)};
    // For float the range runs past both ends: e = -150 rounds to 0 and e from 128 gives infinity,
    // so those texts are compared too. A double holds every power here exactly.
    for (int e = -150; e <= 130; ++e) {
        v.push_back(std::ldexp(F(1), e));
        v.push_back(std::nextafter(std::ldexp(F(1), e), F(0)));
        // The neighbours on both sides matter because the gap between values changes size at a
        // power of two.
        v.push_back(std::nextafter(std::ldexp(F(1), e), L::infinity()));
    }
    // p ends at 10^17, so p * 7 + 3 stays well inside a long long.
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
        // Random bits spread the values over all exponents, where random numbers from a range
        // would crowd near its top. Infinities and NaNs are skipped.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (std::isfinite(f)) values.push_back(f);
    }
    // The game's own range: positions, durations and sizes with a few decimals.
    for (int i = -20000; i <= 20000; ++i) values.push_back(static_cast<float>(i) / 100.0f);
    int mismatches = 0;
    for (float f : values) {
        // The counter only moves when the texts differ, because && stops before it otherwise. The
        // first five are reported in detail and the rest just counted.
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
    // Thousandths from -20 to 20, the short decimals that must come out without stray digits.
    for (int i = -20000; i <= 20000; ++i) values.push_back(static_cast<double>(i) / 1000.0);
    int mismatches = 0;
    for (double d : values) {
        if (Standard(d) != Portable(d) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << d << ": standard " << Standard(d) << ", portable " << Portable(d);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CharConv, FixedMatchesTheStandardLibrary) {
    // Many of these lie at or near a rounding tie. 0.125 is stored exactly, so two decimals are a
    // true tie, while 2.675 is stored slightly below its text and must round down to 2.67.
    std::vector<double> values = {0.0,  -0.0,    0.005, 0.015, 0.025, 1.005,  2.675,  -1.5,    1e9,   123.456, 1e-7,
                                  0.125, 3.0e38, 9.995, 0.5,   1.5,   2.5,    -0.5,   0.0005,  99.5,  1e300,   5e-324,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::min()};
    // Halves and thousandths (exact ties and near-ties), and values of every magnitude the game prints.
    for (int i = -2000; i <= 2000; i += 7) values.push_back(static_cast<double>(i) / 8.0);
    for (int i = -2000; i <= 2000; i += 3) values.push_back(static_cast<double>(i) / 1000.0);
    std::mt19937_64 rng(5);
    for (int i = 0; i < 2000; ++i) {
        const double d = std::bit_cast<double>(static_cast<uint64_t>(rng()));
        // The random values stay below 1e40; the largest magnitudes come from the list above.
        if (std::isfinite(d) && std::fabs(d) < 1e40) values.push_back(d);
    }
    for (double d : values) {
        for (int decimals = 0; decimals <= 12; ++decimals) {
            // The longest text is the largest double with 12 decimals: 309 digits, the point and
            // 12 more, 322 characters, which fits.
            char standard[400], portable[400];
            const auto r = std::to_chars(standard, standard + sizeof standard, d, std::chars_format::fixed, decimals);
            char* end = CharConv::portable::Fixed(portable, portable + sizeof portable, d, decimals);
            // Checked first, since the string below is built from this pointer.
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(std::string(standard, r.ptr), std::string(portable, end)) << d << " with " << decimals;
        }
    }
}

TEST(CharConv, ShortestRefusesABufferTooSmall) {
    char buffer[3];
    // "0.125" needs five characters. "0.5" needs exactly three and must fit, so no room may be
    // claimed for a terminating zero.
    EXPECT_EQ(CharConv::portable::Shortest(buffer, buffer + sizeof buffer, 0.125f), nullptr);
    EXPECT_NE(CharConv::portable::Shortest(buffer, buffer + sizeof buffer, 0.5f), nullptr);
}

TEST(CharConv, ParseStopsAndFailsWhereTheStandardLibraryDoes) {
    // from_chars takes no leading space or plus sign, so " 1" and "+1" fail at offset 0. "12px"
    // stops after 2 characters, and "3e+" after 1, because an exponent without digits is not part
    // of the number.
    const char* inputs[] = {"1.5",  "-0.25", "12px", "3e",    "3e+",  "2E-3x", ".5",    "5.",     "+1",
                            " 1",   "",      "-",    ".",     "e5",   "inf",   "-Infinity", "nan", "nan(x1)",
                            "1e999", "-1e999", "1e-999", "0x10", "007", "1.2.3", "123456789012345678901234567890"};
    for (const char* text : inputs) {
        const std::string s(text);
        // No input spells -7, so a reader that reports success without storing a value is caught.
        double standardValue = -7.0, portableValue = -7.0;
        const auto a = std::from_chars(s.data(), s.data() + s.size(), standardValue);
        const auto b = CharConv::portable::Parse(s.data(), s.data() + s.size(), portableValue);
        // Both pointers are compared as offsets into the same text, which also makes a failure
        // message readable.
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
        EXPECT_EQ(a.ec, b.ec) << '"' << s << '"';
        // NaN never equals itself, so for NaN only the end and the error are compared.
        if (a.ec == std::errc() && !std::isnan(standardValue)) {
            EXPECT_EQ(standardValue, portableValue) << '"' << s << '"';
        }
        // Read again as float, since the narrower type rounds and overflows at other places.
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
        // Bits are compared, not values, because 0 == -0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
    }
}

// Decimal text on and beside the exact halfway points between neighbouring values (where a reader
// that is not exact rounds the wrong way), long and short digit strings, every magnitude.
template <class F>
std::vector<std::string> HardTexts(std::mt19937& rng) {
    using Wide = std::conditional_t<std::is_same_v<F, float>, double, long double>;
    std::vector<std::string> texts;
    // Room for one digit, the point, 900 decimals and the exponent.
    char buffer[1200];
    for (int i = 0; i < 3000; ++i) {
        F f;
        if constexpr (std::is_same_v<F, float>) f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        else f = std::bit_cast<double>((static_cast<uint64_t>(rng()) << 32) | rng());
        if (!std::isfinite(f)) continue;
        f = std::fabs(f);
        const F next = std::nextafter(f, std::numeric_limits<F>::infinity());
        // The largest finite value has no finite neighbour above it, so there is no midpoint to
        // print.
        if (!std::isfinite(next)) continue;
        // The midpoint is exact in the wider type; printed with all its digits.
        const Wide mid = (static_cast<Wide>(f) + static_cast<Wide>(next)) / 2;
        // 900 decimals are more than the midpoint between two doubles can need, so nothing is
        // rounded in the text.
        std::snprintf(buffer, sizeof buffer, "%.900Le", static_cast<long double>(mid));
        std::string exact(buffer);
        const size_t e = exact.find('e');
        std::string mantissa = exact.substr(0, e), exponent = exact.substr(e);
        while (mantissa.back() == '0') mantissa.pop_back();
        // The exact tie, which has to go to the neighbour with the even last bit.
        texts.push_back(mantissa + exponent);
        // A digit far behind the tie puts the text just above it, so a reader that drops late
        // digits would round the wrong way.
        texts.push_back(mantissa + "0000000000000000000001" + exponent);
        // Just below: the last digit down by one where it can be.
        std::string below = mantissa;
        // A mantissa ending in 5 becomes one ending in 4999999, slightly under the tie. A mantissa
        // cut back to its point is skipped too, since '.' sorts before the digits.
        if (below.back() > '1') {
            --below.back();
            texts.push_back(below + "999999" + exponent);
        }
        // 0 to 19 decimals, so some texts are too short to name the value exactly and others are
        // longer than needed.
        std::snprintf(buffer, sizeof buffer, "%.*e", static_cast<int>(rng() % 20), static_cast<double>(f));
        texts.push_back(buffer);
    }
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        const int digits = 1 + static_cast<int>(rng() % 30);
        for (int k = 0; k < digits; ++k) t += static_cast<char>('0' + rng() % 10);
        // The position is always below the length, so the text may start with the point but never
        // ends with it.
        if (rng() % 2) t.insert(rng() % t.size(), ".");
        // Exponents run from -350 to 349, past both ends of double.
        t += "e" + std::to_string(static_cast<int>(rng() % 700) - 350);
        texts.push_back(t);
    }
    // The exponent undoes the zeros, giving 1 here and 0.1 on the next line. A reader must not
    // judge the range by the exponent alone.
    texts.push_back("1" + std::string(900, '0') + "e-900");
    texts.push_back("0." + std::string(400, '0') + "1e400");
    texts.push_back("4.9406564584124654e-324");
    // Half the smallest double lies between this text and the next: this one rounds up to the
    // smallest double, the next one down to 0.
    texts.push_back("2.4703282292062328e-324");
    texts.push_back("2.4703282292062327e-324");
    texts.push_back("1.7976931348623158e308");
    // Just past the halfway point above the largest double, so it overflows, while the line before
    // still rounds to the largest.
    texts.push_back("1.7976931348623159e308");
    texts.push_back("3.4028235677973366e38");
    texts.push_back("7.0064923216240862e-46");
    // 120000 zeros and then 15, scaled back by the exponent to 150.
    texts.push_back("0." + std::string(120000, '0') + "15e120003");
    return texts;
}

template <class F>
void ExpectParseMatchesTheStandardLibrary(std::mt19937& rng) {
    for (const std::string& s : HardTexts<F>(rng)) {
        // The bits are compared after a failure as well, so a text out of range must leave both
        // values at -7.
        F standardValue = F(-7), portableValue = F(-7);
        const auto a = std::from_chars(s.data(), s.data() + s.size(), standardValue);
        const auto b = CharConv::portable::Parse(s.data(), s.data() + s.size(), portableValue);
        ASSERT_EQ(a.ptr - s.data(), b.ptr - s.data()) << s;
        ASSERT_EQ(a.ec, b.ec) << s;
        using Bits = std::conditional_t<std::is_same_v<F, float>, uint32_t, uint64_t>;
        ASSERT_EQ(std::bit_cast<Bits>(standardValue), std::bit_cast<Bits>(portableValue)) << s;
    }
}

TEST(CharConv, ParseRoundsHalfwayAndLongTextsAsTheStandardLibraryDoes) {
    // One generator runs through the whole test, so each call of HardTexts gets different random
    // texts.
    std::mt19937 rng(11);
    ExpectParseMatchesTheStandardLibrary<float>(rng);
    ExpectParseMatchesTheStandardLibrary<double>(rng);
    // The long-double reader has no from_chars to follow: the C library's strtold, on the same texts
    // and the halfway points between neighbouring doubles of all their digits.
    for (const std::string& s : HardTexts<double>(rng)) {
        char* standardEnd = nullptr;
        char* portableEnd = nullptr;
        // The C readers set errno on a range error but never clear it, so it is reset before each
        // call.
        errno = 0;
        const long double standard = std::strtold(s.c_str(), &standardEnd);
        // Whether a tiny nonzero result sets ERANGE depends on the C library, so the flag counts
        // only when the result is 0 or infinite.
        const bool standardRange = errno == ERANGE && (standard == 0 || std::isinf(standard));
        errno = 0;
        const long double portable = CharConv::ReadLongDouble(s.c_str(), &portableEnd);
        const bool portableRange = errno == ERANGE && (portable == 0 || std::isinf(portable));
        ASSERT_EQ(standardEnd, portableEnd) << s;
        // A long double can hold padding bytes, so value and sign are compared instead of bits.
        // The sign check tells 0 from -0.
        ASSERT_TRUE(standard == portable && std::signbit(standard) == std::signbit(portable)) << s;
        ASSERT_EQ(standardRange, portableRange) << s;
    }
    // With an 80-bit long double these sit at or beyond its ends: 1e4933 overflows and 1e-4952
    // falls to 0.
    for (const char* s : {"1e4933", "1.18973149535723176502e4932", "3.6451995318824746025e-4951", "1e-4952"}) {
        char* end = nullptr;
        ASSERT_EQ(std::strtold(s, &end), CharConv::ReadLongDouble(s, &end)) << s;
    }
}

// The C-style readers stand in for strtod and strtof in the browser build.
TEST(CharConv, ReadDoubleAndReadFloatAgreeWithTheCLibrary) {
    // Unlike from_chars, these readers skip leading white space and accept a plus sign. Where no
    // number is found, as in " .", the end pointer goes back to the start of the text.
    const char* inputs[] = {"1.5",   "  -0.25", "\t+12px", "3e",   "3e+",    "2E-3x", ".5",   "5.",  "+",
                            "",      "-",       " .",      "e5",   "-inf",   "+Infinity", "1e999", "-1e999",
                            "1e-999", "007",    "1.2.3",   "123456789012345678901234567890", "4e-320", "1e-45",
                            "-0",    "0.000000000000000000000000000000000000000000000000000000000001"};
    for (const char* text : inputs) {
        char* standardEnd = nullptr;
        char* portableEnd = nullptr;
        errno = 0;
        const double standard = std::strtod(text, &standardEnd);
        const bool standardRange = errno == ERANGE && (standard == 0 || std::isinf(standard));
        errno = 0;
        const double portable = CharConv::ReadDouble(text, &portableEnd);
        const bool portableRange = errno == ERANGE && (portable == 0 || std::isinf(portable));
        EXPECT_EQ(standardEnd, portableEnd) << '"' << text << '"';
        EXPECT_EQ(std::bit_cast<uint64_t>(standard), std::bit_cast<uint64_t>(portable)) << '"' << text << '"';
        EXPECT_EQ(standardRange, portableRange) << '"' << text << '"';
        errno = 0;
        // The same texts are read as float, where 4e-320 is too small and becomes 0 although a
        // double can hold it.
        const float standardFloat = std::strtof(text, &standardEnd);
        const bool standardFloatRange = errno == ERANGE && (standardFloat == 0 || std::isinf(standardFloat));
        errno = 0;
        const float portableFloat = CharConv::ReadFloat(text, &portableEnd);
        const bool portableFloatRange = errno == ERANGE && (portableFloat == 0 || std::isinf(portableFloat));
        EXPECT_EQ(standardEnd, portableEnd) << '"' << text << '"';
        EXPECT_EQ(std::bit_cast<uint32_t>(standardFloat), std::bit_cast<uint32_t>(portableFloat)) << '"' << text << '"';
        EXPECT_EQ(standardFloatRange, portableFloatRange) << '"' << text << '"';
    }
    char* end = nullptr;
    // The bracketed part belongs to the NaN, so reading stops at the z.
    EXPECT_TRUE(std::isnan(CharConv::ReadDouble("nan(x1)z", &end)));
    EXPECT_STREQ(end, "z");
    // Hexadecimal is the one form it does not read: the 0 and no more.
    EXPECT_EQ(CharConv::ReadDouble("0x1p3", &end), 0.0);
    // strtod would read this text as 8, which is why it is kept out of the comparison above.
    EXPECT_STREQ(end, "x1p3");
}

} // namespace
} // namespace wg
