#include "engine/core/CharConv.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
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

__extension__ typedef unsigned __int128 Uint128;

// The quotient's type and width: a few bits more than F's significand.
template <class F>
using Quotient = std::conditional_t<(std::numeric_limits<F>::digits > 58), Uint128, uint64_t>;
template <class F>
constexpr int kQuotientBits = std::numeric_limits<F>::digits + 5;

// Words enough for 800 digits over the smallest power of ten an F can round from, shifted by the
// quotient's bits.
template <class F>
constexpr size_t kBigWords = static_cast<size_t>(
    (800 + 4 - std::numeric_limits<F>::min_exponent10 + std::numeric_limits<F>::digits10) * 10 / 96 +
    kQuotientBits<F> / 32 + 8);

// An unsigned integer of up to kWords words, lowest first.
template <size_t kWords>
struct BigOf {
    uint32_t w[kWords];
    int n = 0; // words in use; w[n - 1] is not zero

    void MulAdd(uint32_t factor, uint32_t add) {
        uint64_t carry = add;
        for (int i = 0; i < n; ++i) {
            carry += static_cast<uint64_t>(w[i]) * factor;
            w[i] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        if (carry) w[n++] = static_cast<uint32_t>(carry);
    }
    void MulPow10(int e) {
        for (; e >= 9; e -= 9) MulAdd(1000000000u, 0);
        static constexpr uint32_t kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (e > 0) MulAdd(kPow[e], 0);
    }
    void ShiftLeft(int bits) {
        if (n == 0) return;
        const int words = bits / 32, rest = bits % 32;
        w[n] = 0;
        for (int i = n; i >= 0; --i) {
            const uint32_t lower = rest && i > 0 ? w[i - 1] >> (32 - rest) : 0;
            w[i + words] = (rest ? w[i] << rest : w[i]) | lower;
        }
        for (int i = 0; i < words; ++i) w[i] = 0;
        n += words + 1;
        Trim();
    }
    void ShiftRight1() {
        for (int i = 0; i < n; ++i) w[i] = (w[i] >> 1) | (i + 1 < n ? w[i + 1] << 31 : 0);
        Trim();
    }
    void Trim() {
        while (n > 0 && w[n - 1] == 0) --n;
    }
    int BitLength() const { return n == 0 ? 0 : 32 * n - std::countl_zero(w[n - 1]); }
    bool Bit(int i) const { return i / 32 < n && (w[i / 32] >> (i % 32)) & 1; }
    bool AtLeast(const BigOf& o) const {
        if (n != o.n) return n > o.n;
        for (int i = n - 1; i >= 0; --i)
            if (w[i] != o.w[i]) return w[i] > o.w[i];
        return true;
    }
    void Subtract(const BigOf& o) { // *this >= o
        int64_t borrow = 0;
        for (int i = 0; i < n; ++i) {
            const int64_t d = static_cast<int64_t>(w[i]) - (i < o.n ? o.w[i] : 0) - borrow;
            borrow = d < 0;
            w[i] = static_cast<uint32_t>(d + (borrow << 32));
        }
        Trim();
    }
};
// A float's numbers in a double's: one set of the arithmetic in the page for both.
template <class F>
using Big = BigOf<std::max(kBigWords<F>, kBigWords<double>)>;

// Rounds q * 2^b (plus something below q's last bit when `sticky`) to the nearest F, ties to even;
// q has at least two bits more than F's significand. `range` is set when the result overflows or
// is inexact below the smallest normal, as the C library reports it.
template <class F, class Q = Quotient<F>>
F RoundToNearest(Q q, int b, bool sticky, bool& range) {
    using L = std::numeric_limits<F>;
    constexpr int kBits = L::digits, kMinExponent = L::min_exponent - 1, kWidth = 8 * sizeof(Q);
    int length = 0;
    while (length < kWidth && (q >> length) != 0) ++length;
    const int e = length - 1 + b;
    const int lsb = std::max(e - (kBits - 1), kMinExponent - (kBits - 1));
    const int shift = lsb - b;
    Q m = 0;
    bool inexact = true;
    if (shift < kWidth) {
        m = q >> shift;
        const Q rest = q & ((Q{1} << shift) - 1), half = Q{1} << (shift - 1);
        inexact = rest != 0 || sticky;
        if (rest > half || (rest == half && (sticky || (m & 1)))) ++m;
    }
    const F value = std::ldexp(static_cast<F>(m), lsb);
    if (std::isinf(value) || (e < kMinExponent && inexact)) range = true;
    return value;
}

// The exact value of the decimal digits[0..count) * 10^exponent (first digit not zero, a
// nonzero digit dropped after them when `sticky`), correctly rounded.
template <class F>
F DecimalToFloat(const char* digits, int count, long long exponent, bool sticky, bool& range) {
    using L = std::numeric_limits<F>;
    // Outside these the value is certainly above the largest F or below half the smallest.
    const long long order = count + exponent;
    if (order > L::max_exponent10 + 1) {
        range = true;
        return L::infinity();
    }
    if (order < L::min_exponent10 - L::digits10 - 3) {
        range = true;
        return F(0);
    }
    using Q = Quotient<F>;
    constexpr int kQBits = kQuotientBits<F>;
    Big<F> r;
    for (int i = 0; i < count; ++i) r.MulAdd(10, static_cast<uint32_t>(digits[i] - '0'));
    if (exponent >= 0) {
        r.MulPow10(static_cast<int>(exponent));
        const int length = r.BitLength();
        if (length <= kQBits) {
            Q q = 0;
            for (int i = length - 1; i >= 0; --i) q = (q << 1) | r.Bit(i);
            return RoundToNearest<F>(q << (kQBits - length), length - kQBits, sticky, range);
        }
        const int low = length - kQBits;
        Q q = 0;
        for (int i = length - 1; i >= low; --i) q = (q << 1) | r.Bit(i);
        for (int i = 0; i < low && !sticky; ++i) sticky = r.Bit(i);
        return RoundToNearest<F>(q, low, sticky, range);
    }
    // value = r / s * 2^-shift, with r or s shifted so that the quotient has kQBits - 3 or
    // kQBits - 2 bits; then divide bit by bit.
    Big<F> s;
    s.w[0] = 1;
    s.n = 1;
    s.MulPow10(static_cast<int>(-exponent));
    const int shift = kQBits - 3 + s.BitLength() - r.BitLength();
    if (shift > 0) r.ShiftLeft(shift);
    else s.ShiftLeft(-shift);
    s.ShiftLeft(kQBits - 1);
    Q q = 0;
    for (int bit = kQBits - 1; bit >= 0; --bit) {
        if (r.AtLeast(s)) {
            r.Subtract(s);
            q |= Q{1} << bit;
        }
        s.ShiftRight1();
    }
    return RoundToNearest<F>(q, -shift, sticky || r.n != 0, range);
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// Reads an unsigned number at `first` (digits with an optional point and exponent, inf,
// infinity, nan, nan(chars)); `end` is first when none starts there.
template <class F>
F ReadUnsigned(const char* first, const char* last, const char*& end, bool& range) {
    using L = std::numeric_limits<F>;
    const char* p = first;
    end = first;
    if (StartsWithNoCase(p, last, "inf")) {
        end = p + (StartsWithNoCase(p, last, "infinity") ? 8 : 3);
        return L::infinity();
    }
    if (StartsWithNoCase(p, last, "nan")) {
        end = p + 3;
        const char* q = end;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') end = q + 1;
        }
        return L::quiet_NaN();
    }
    // Past 800 significant digits only whether any later one is nonzero can change the rounding.
    constexpr int kMaxDigits = 800;
    char digits[kMaxDigits];
    int count = 0, seen = 0;
    long long exponent = 0;
    bool sticky = false, point = false;
    for (; p != last; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9') break;
        ++seen;
        if (count == 0 && *p == '0') {
            if (point) --exponent;
        } else if (count < kMaxDigits) {
            digits[count++] = *p;
            if (point) --exponent;
        } else {
            sticky = sticky || *p != '0';
            if (!point) ++exponent;
        }
    }
    if (seen == 0) return F(0);
    end = p;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool minus = q != last && *q == '-';
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            long long e = 0;
            for (; q != last && *q >= '0' && *q <= '9'; ++q) e = std::min(e * 10 + (*q - '0'), 1000000000LL);
            exponent += minus ? -e : e;
            end = q;
        }
    }
    if (count == 0) return F(0);
    return DecimalToFloat<F>(digits, count, exponent, sticky, range);
}

template <class F>
F ReadBack(const char* text) {
    const char* end = nullptr;
    bool range = false;
    return ReadUnsigned<F>(text, text + std::strlen(text), end, range);
}

// Decimal digits (no leading or trailing zeros) and the exponent of the first digit.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

// Writes d.ddd e±x of `digits` into `out` for the reader to read back.
void ToScientific(const Decimal& d, char* out) {
    char* p = out;
    *p++ = d.digits[0];
    if (d.count > 1) {
        *p++ = '.';
        std::memcpy(p, d.digits + 1, static_cast<size_t>(d.count - 1));
        p += d.count - 1;
    }
    *p++ = 'e';
    p = std::to_chars(p, p + 12, d.exponent).ptr;
    *p = '\0';
}

// The leading decimal digits of a value's exact binary value, and whether any digit after them
// is nonzero; the C library's printf does this in the native build, the page has no printf.
struct Expansion {
    char digits[400];
    int count = 0;
    int exponent = 0; // of the first digit
    bool sticky = false;
};

// `count` digits of `value` (finite, above zero), at most sizeof digits. A float's value is
// exactly a double's.
void Expand(double value, int count, Expansion& out) {
    using F = double;
    using L = std::numeric_limits<F>;
    int e = 0;
    const F fraction = std::frexp(value, &e); // value = fraction * 2^e, fraction in [0.5, 1)
    const auto m = static_cast<uint64_t>(std::ldexp(fraction, L::digits));
    const int shift = e - L::digits;
    // value = r / s exactly.
    Big<F> r, s;
    r.w[0] = static_cast<uint32_t>(m);
    r.w[1] = static_cast<uint32_t>(m >> 32);
    r.n = 2;
    r.Trim();
    s.w[0] = 1;
    s.n = 1;
    if (shift >= 0) r.ShiftLeft(shift);
    else s.ShiftLeft(-shift);
    // value is in [2^(e-1), 2^e): its first digit is at 10^k give or take one, k about
    // (e-1) log10 2; then r / s is brought into [1, 10).
    int k = ((e - 1) * 78913) >> 18;
    if (k >= 0) s.MulPow10(k);
    else r.MulPow10(-k);
    for (;;) {
        Big<F> ten = s;
        ten.MulAdd(10, 0);
        if (!r.AtLeast(ten)) break;
        s = ten;
        ++k;
    }
    while (!r.AtLeast(s)) {
        r.MulAdd(10, 0);
        --k;
    }
    out.exponent = k;
    out.count = count;
    for (int i = 0; i < count; ++i) {
        if (i > 0) r.MulAdd(10, 0);
        int digit = 0;
        while (r.AtLeast(s)) {
            r.Subtract(s);
            ++digit;
        }
        out.digits[i] = static_cast<char>('0' + digit);
    }
    out.sticky = r.n != 0;
}

// Rounds an expansion to its first `keep` digits (fewer than its count), to nearest with ties to
// even, as printf does; true when the carry made it 1 followed by `keep` zeros (one order more).
bool RoundExpansion(Expansion& x, int keep) {
    const char first = x.digits[keep];
    bool rest = x.sticky;
    for (int i = keep + 1; i < x.count && !rest; ++i) rest = x.digits[i] != '0';
    const bool odd = keep > 0 && ((x.digits[keep - 1] - '0') & 1);
    x.count = keep;
    if (first < '5' || (first == '5' && !rest && !odd)) return false;
    for (int i = keep - 1; i >= 0; --i) {
        if (x.digits[i] != '9') {
            ++x.digits[i];
            return false;
        }
        x.digits[i] = '0';
    }
    // All nines (or nothing kept): the value became the next power of ten.
    x.digits[0] = '1';
    std::memset(x.digits + 1, '0', static_cast<size_t>(keep));
    x.count = keep + 1;
    ++x.exponent;
    return true;
}

// The first `digits` significant digits of an expansion, correctly rounded.
Decimal RoundedDigits(const Expansion& exact, int digits) {
    Expansion x = exact;
    if (RoundExpansion(x, digits)) x.count = digits; // the carry's extra zero is past the kept digits
    Decimal d;
    std::memcpy(d.digits, x.digits, static_cast<size_t>(x.count));
    d.count = x.count;
    d.exponent = x.exponent;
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
    Expansion exact;
    Expand(static_cast<double>(value), kMaxDigits + 1, exact);
    char text[48];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        Decimal nearest = RoundedDigits(exact, digits);
        ToScientific(nearest, text);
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
    Decimal all = RoundedDigits(exact, kMaxDigits);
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
        *p++ = 'e';
        *p++ = d.exponent < 0 ? '-' : '+';
        if (e < 10) *p++ = '0';
        p = std::to_chars(p, p + 8, e).ptr;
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
        // A whole number: the standard library prints its exact value.
        Expansion whole;
        const auto magnitude = static_cast<double>(negative ? -value : value);
        Expand(magnitude, d.exponent + 1, whole);
        // The shortest digits may have rounded up to the next power of ten.
        if (whole.exponent != d.exponent) Expand(magnitude, whole.exponent + 1, whole);
        std::memcpy(p, whole.digits, static_cast<size_t>(whole.count));
        return Put(first, last, text, size + static_cast<size_t>(whole.count));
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

template <class F>
std::from_chars_result ParseImpl(const char* first, const char* last, F& value) {
    const bool negative = first != last && *first == '-';
    const char* end = nullptr;
    bool range = false;
    const F parsed = ReadUnsigned<F>(first + negative, last, end, range);
    if (end == first + negative) return {first, std::errc::invalid_argument};
    if (range && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
    value = negative ? -parsed : parsed;
    return {end, std::errc()};
}

template <class F>
F ReadC(const char* text, char** end) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* stop = nullptr;
    bool range = false;
    const F parsed = ReadUnsigned<F>(p, p + std::strlen(p), stop, range);
    if (end) *end = const_cast<char*>(stop == p ? text : stop);
    if (stop == p) return F(0);
    if (range) errno = ERANGE;
    return negative ? -parsed : parsed;
}

} // namespace

char* Shortest(char* first, char* last, float value) { return ShortestImpl(first, last, value); }
char* Shortest(char* first, char* last, double value) { return ShortestImpl(first, last, value); }

char* Fixed(char* first, char* last, double value, int decimals) {
    char text[400];
    size_t size = 0;
    if (std::signbit(value)) text[size++] = '-';
    if (std::isnan(value) || std::isinf(value)) {
        std::memcpy(text + size, std::isnan(value) ? "nan" : "inf", 3);
        return Put(first, last, text, size + 3);
    }
    if (decimals < 0) decimals = 0;
    const double magnitude = std::fabs(value);
    // The digits from the first significant one down to 10^-decimals, rounded there.
    Expansion x;
    int high = 0; // the exponent of the first digit written
    if (magnitude != 0) {
        int e = 0;
        std::frexp(magnitude, &e);
        const int k = (((e - 1) * 78913) >> 18) + 1; // the first digit is at 10^k or below
        const int digits = k + 1 + decimals; // down to 10^-decimals, if the first is at 10^k
        if (digits + 2 >= static_cast<int>(sizeof x.digits)) return nullptr;
        if (digits >= 0) {
            Expand(magnitude, digits + 1, x);
            // Expand found the first digit's place; keep the digits down to 10^-decimals.
            const int keep = x.exponent + 1 + decimals;
            if (keep >= 0) RoundExpansion(x, keep);
            else x.count = 0;
        }
    }
    if (x.count == 0) x.exponent = 0; // zero, or a value that rounds to it
    high = std::max(x.exponent, 0);
    if (size + static_cast<size_t>(high + 2 + decimals) >= sizeof text) return nullptr;
    // The digit at 10^position.
    const auto digitAt = [&](int position) {
        const int i = x.exponent - position;
        return i >= 0 && i < x.count ? x.digits[i] : '0';
    };
    for (int position = high; position >= 0; --position) text[size++] = digitAt(position);
    if (decimals > 0) {
        text[size++] = '.';
        for (int position = -1; position >= -decimals; --position) text[size++] = digitAt(position);
    }
    return Put(first, last, text, size);
}

std::from_chars_result Parse(const char* first, const char* last, float& value) { return ParseImpl(first, last, value); }
std::from_chars_result Parse(const char* first, const char* last, double& value) { return ParseImpl(first, last, value); }

} // namespace portable

double ReadDouble(const char* text, char** end) { return portable::ReadC<double>(text, end); }
float ReadFloat(const char* text, char** end) { return portable::ReadC<float>(text, end); }
long double ReadLongDouble(const char* text, char** end) { return portable::ReadC<long double>(text, end); }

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
