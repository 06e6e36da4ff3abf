#include "engine/core/CharConv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

// libstdc++ and MSVC define this once <charconv> has the floating-point overloads.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define WG_NATIVE_FLOAT_CHARCONV 1
#else
#define WG_NATIVE_FLOAT_CHARCONV 0
#endif

namespace wg::CharConv {
namespace portable {
namespace {

template <class F>
F ReadBack(const char* text) {
    if constexpr (std::is_same_v<F, float>) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// Decimal digits (no leading or trailing zeros) and the exponent of the first digit.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Writes d.ddd e±x of `digits` into `out` for the C library to read back.
void ToScientific(const Decimal& d, char* out) {
    char* p = out;
    *p++ = d.digits[0];
    if (d.count > 1) {
        *p++ = '.';
        std::memcpy(p, d.digits + 1, static_cast<size_t>(d.count - 1));
        p += d.count - 1;
    }
    std::snprintf(p, 12, "e%d", d.exponent);
}

// Splits printf's "%.*e" form into digits and exponent.
Decimal FromPrintf(const char* text) {
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

// Adds `step` (+1 or -1) to the last digit, carrying; false when the digit count would change.
bool Nudge(Decimal& d, int step) {
    Decimal n = d;
    int i = n.count - 1;
    while (i >= 0) {
        int digit = n.digits[i] - '0' + step;
        if (digit >= 0 && digit <= 9) {
            n.digits[i] = static_cast<char>('0' + digit);
            break;
        }
        n.digits[i] = step > 0 ? '0' : '9';
        --i;
    }
    if (i < 0 || n.digits[0] == '0') return false;
    d = n;
    return true;
}

void TrimZeros(Decimal& d) {
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// The fewest digits that read back to `value` (which is finite and above zero); among those, the
// one nearest the exact value.
template <class F>
Decimal ShortestDigits(F value) {
    constexpr int kMaxDigits = std::numeric_limits<F>::max_digits10;
    char text[48];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        Decimal nearest = FromPrintf(text);
        if (ReadBack<F>(text) == value) {
            TrimZeros(nearest);
            return nearest;
        }
        // Just above a power of two the interval that reads back is lopsided, so a neighbour of
        // the nearest candidate may read back when the nearest does not.
        for (int step : {-1, 1}) {
            Decimal other = nearest;
            if (!Nudge(other, step)) continue;
            ToScientific(other, text);
            if (ReadBack<F>(text) == value) {
                TrimZeros(other);
                return other;
            }
        }
    }
    std::snprintf(text, sizeof text, "%.*e", kMaxDigits - 1, static_cast<double>(value));
    Decimal all = FromPrintf(text);
    TrimZeros(all);
    return all;
}

char* Put(char* first, char* last, const char* text, size_t size) {
    if (static_cast<size_t>(last - first) < size) return nullptr;
    std::memcpy(first, text, size);
    return first + size;
}

template <class F>
char* ShortestImpl(char* first, char* last, F value) {
    char text[400];
    size_t size = 0;
    const bool negative = std::signbit(value);
    if (negative) text[size++] = '-';
    if (std::isnan(value)) {
        std::memcpy(text + size, "nan", 3);
        return Put(first, last, text, size + 3);
    }
    if (std::isinf(value)) {
        std::memcpy(text + size, "inf", 3);
        return Put(first, last, text, size + 3);
    }
    if (value == 0) {
        text[size++] = '0';
        return Put(first, last, text, size);
    }
    const Decimal d = ShortestDigits(negative ? -value : value);

    char scientific[40];
    {
        char* p = scientific;
        *p++ = d.digits[0];
        if (d.count > 1) {
            *p++ = '.';
            std::memcpy(p, d.digits + 1, static_cast<size_t>(d.count - 1));
            p += d.count - 1;
        }
        const int e = d.exponent < 0 ? -d.exponent : d.exponent;
        p += std::snprintf(p, 8, "e%c%02d", d.exponent < 0 ? '-' : '+', e);
        *p = '\0';
    }
    const size_t scientificSize = std::strlen(scientific);

    // The fixed form's length: integer digits, or "0." and leading zeros, plus the fraction.
    size_t fixedSize;
    if (d.exponent >= 0) {
        const int fraction = d.count - 1 - d.exponent;
        fixedSize = static_cast<size_t>(d.exponent + 1) + (fraction > 0 ? static_cast<size_t>(fraction + 1) : 0);
    } else {
        fixedSize = 2 + static_cast<size_t>(-d.exponent - 1) + static_cast<size_t>(d.count);
    }

    if (scientificSize < fixedSize) {
        std::memcpy(text + size, scientific, scientificSize);
        return Put(first, last, text, size + scientificSize);
    }
    char* p = text + size;
    if (d.exponent >= 0 && d.count - 1 <= d.exponent) {
        // A whole number: the standard library prints its exact value, as printf does.
        const int written = std::snprintf(p, sizeof text - size, "%.0f", static_cast<double>(negative ? -value : value));
        return Put(first, last, text, size + static_cast<size_t>(written));
    }
    if (d.exponent >= 0) {
        std::memcpy(p, d.digits, static_cast<size_t>(d.exponent + 1));
        p += d.exponent + 1;
        *p++ = '.';
        std::memcpy(p, d.digits + d.exponent + 1, static_cast<size_t>(d.count - d.exponent - 1));
        p += d.count - d.exponent - 1;
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -d.exponent - 1; ++i) *p++ = '0';
        std::memcpy(p, d.digits, static_cast<size_t>(d.count));
        p += d.count;
    }
    return Put(first, last, text, static_cast<size_t>(p - text));
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// The length of the longest number std::from_chars (general format) would accept at `first`.
size_t NumberLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (StartsWithNoCase(p, last, "infinity")) return static_cast<size_t>(p + 8 - first);
    if (StartsWithNoCase(p, last, "inf")) return static_cast<size_t>(p + 3 - first);
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return static_cast<size_t>(p - first);
    }
    size_t digits = 0;
    while (p != last && *p >= '0' && *p <= '9') ++p, ++digits;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p, ++digits;
    }
    if (digits == 0) return 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    return static_cast<size_t>(p - first);
}

template <class F>
std::from_chars_result ParseImpl(const char* first, const char* last, F& value) {
    const size_t length = NumberLength(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    // Long inputs (hundreds of digits) are rare; a small buffer covers what content holds.
    char small[128];
    char* text = small;
    char* big = nullptr;
    if (length >= sizeof small) text = big = static_cast<char*>(std::malloc(length + 1));
    if (!text) return {first, std::errc::not_enough_memory};
    std::memcpy(text, first, length);
    text[length] = '\0';
    errno = 0;
    const F parsed = ReadBack<F>(text);
    const bool overflow = errno == ERANGE && (std::isinf(parsed) || parsed == 0);
    std::free(big);
    if (overflow) return {first + length, std::errc::result_out_of_range};
    value = parsed;
    return {first + length, std::errc()};
}

} // namespace

char* Shortest(char* first, char* last, float value) { return ShortestImpl(first, last, value); }
char* Shortest(char* first, char* last, double value) { return ShortestImpl(first, last, value); }

char* Fixed(char* first, char* last, double value, int decimals) {
    char text[400];
    const int written = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (written < 0 || static_cast<size_t>(written) >= sizeof text) return nullptr;
    return Put(first, last, text, static_cast<size_t>(written));
}

std::from_chars_result Parse(const char* first, const char* last, float& value) { return ParseImpl(first, last, value); }
std::from_chars_result Parse(const char* first, const char* last, double& value) { return ParseImpl(first, last, value); }

} // namespace portable

#if WG_NATIVE_FLOAT_CHARCONV
namespace {
char* EndOrNull(std::to_chars_result r) { return r.ec == std::errc() ? r.ptr : nullptr; }
} // namespace
char* Shortest(char* first, char* last, float value) { return EndOrNull(std::to_chars(first, last, value)); }
char* Shortest(char* first, char* last, double value) { return EndOrNull(std::to_chars(first, last, value)); }
char* Fixed(char* first, char* last, double value, int decimals) {
    return EndOrNull(std::to_chars(first, last, value, std::chars_format::fixed, decimals));
}
std::from_chars_result Parse(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result Parse(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
char* Shortest(char* first, char* last, float value) { return portable::Shortest(first, last, value); }
char* Shortest(char* first, char* last, double value) { return portable::Shortest(first, last, value); }
char* Fixed(char* first, char* last, double value, int decimals) {
    return portable::Fixed(first, last, value, decimals);
}
std::from_chars_result Parse(const char* first, const char* last, float& value) {
    return portable::Parse(first, last, value);
}
std::from_chars_result Parse(const char* first, const char* last, double& value) {
    return portable::Parse(first, last, value);
}
#endif

} // namespace wg::CharConv
