#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Json.h"

// Floats are written with Loitsch's Grisu2 digit generation over 64-bit cached powers of ten, in
// the layout of printf's %.17g with a ".0" kept on whole numbers. Every file the game has written
// (traces, saves, analytics) holds this form, so it must not change: Grisu2's digits are the
// shortest in the interval it proves safe, which for about one double in sixty is not the shortest
// that reads back (a float widened to a double: 200.74880981445313, not ...312).
namespace wg {
namespace {

struct DiyFp {
    uint64_t f;
    int e;
};

__extension__ typedef unsigned __int128 Uint128;

DiyFp Multiply(DiyFp x, DiyFp y) {
    // The upper 64 bits of the product, rounded.
    const Uint128 p = static_cast<Uint128>(x.f) * y.f + (static_cast<Uint128>(1) << 63);
    return {static_cast<uint64_t>(p >> 64), x.e + y.e + 64};
}

DiyFp Normalize(DiyFp x) {
    const int shift = __builtin_clzll(x.f);
    return {x.f << shift, x.e - shift};
}

// 10^k normalized to 64 bits and rounded to nearest, for k = -300, -292, ..., 340: one of them
// scales any double's boundaries into the window the digit loop needs. Only the significands are
// stored; the binary exponent, floor(k log2 10) - 63, is worked out (the page's data is smaller).
struct CachedPower {
    uint64_t f;
    int e;
    int k;
};
constexpr uint64_t kCachedPowers[] = {
#include "engine/core/JsonPowers.inc"
};
constexpr int kCachedPowersMinK = -300;
constexpr int kCachedPowersStep = 8;
constexpr int kAlpha = -60;

CachedPower CachedPowerFor(int e) {
    // The power c = f * 2^ce with kAlpha <= ce + e + 64 <= -32.
    const int f = kAlpha - e - 1;
    const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
    const int index = (-kCachedPowersMinK + k + (kCachedPowersStep - 1)) / kCachedPowersStep;
    const int k10 = kCachedPowersMinK + index * kCachedPowersStep;
    // 1741647 / 2^19 is log2 10 closely enough for every k in the table.
    return {kCachedPowers[index], ((k10 * 1741647) >> 19) - 63, k10};
}

int LargestPow10(uint32_t n, uint32_t& pow10) {
    static constexpr uint32_t kPow[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};
    int k = 10;
    while (k > 1 && n < kPow[k - 1]) --k;
    pow10 = kPow[k - 1];
    return k;
}

// Moves the last digit down while that brings the decimal closer to w.
void Round(char* buf, int len, uint64_t dist, uint64_t delta, uint64_t rest, uint64_t tenK) {
    while (rest < dist && delta - rest >= tenK && (rest + tenK < dist || dist - rest > rest + tenK - dist)) {
        buf[len - 1]--;
        rest += tenK;
    }
}

void GenerateDigits(char* buffer, int& length, int& exponent, DiyFp low, DiyFp w, DiyFp high) {
    uint64_t delta = high.f - low.f;
    uint64_t dist = high.f - w.f;
    const int shift = -high.e;
    const uint64_t one = uint64_t{1} << shift;
    auto p1 = static_cast<uint32_t>(high.f >> shift);
    uint64_t p2 = high.f & (one - 1);

    uint32_t pow10 = 0;
    int n = LargestPow10(p1, pow10);
    while (n > 0) {
        const uint32_t d = p1 / pow10;
        p1 %= pow10;
        buffer[length++] = static_cast<char>('0' + d);
        --n;
        const uint64_t rest = (uint64_t{p1} << shift) + p2;
        if (rest <= delta) {
            exponent += n;
            Round(buffer, length, dist, delta, rest, uint64_t{pow10} << shift);
            return;
        }
        pow10 /= 10;
    }
    int m = 0;
    for (;;) {
        p2 *= 10;
        buffer[length++] = static_cast<char>('0' + (p2 >> shift));
        p2 &= one - 1;
        ++m;
        delta *= 10;
        dist *= 10;
        if (p2 <= delta) break;
    }
    exponent -= m;
    Round(buffer, length, dist, delta, p2, one);
}

// The digits of a finite positive double: value = digits * 10^exponent.
void Grisu2(char* buffer, int& length, int& exponent, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    constexpr int kBias = 1075;
    constexpr uint64_t kHidden = uint64_t{1} << 52;
    const uint64_t biased = bits >> 52;
    const uint64_t fraction = bits & (kHidden - 1);
    const DiyFp v = biased == 0 ? DiyFp{fraction, 1 - kBias} : DiyFp{fraction + kHidden, static_cast<int>(biased) - kBias};
    // The boundaries halfway to the neighbours; the lower one is nearer at a power of two.
    const DiyFp plus = Normalize({2 * v.f + 1, v.e - 1});
    const DiyFp minusRaw = fraction == 0 && biased > 1 ? DiyFp{4 * v.f - 1, v.e - 2} : DiyFp{2 * v.f - 1, v.e - 1};
    const DiyFp minus{minusRaw.f << (minusRaw.e - plus.e), plus.e};
    const DiyFp normal = Normalize(v);

    const CachedPower cached = CachedPowerFor(plus.e);
    const DiyFp c{cached.f, cached.e};
    const DiyFp w = Multiply(normal, c);
    const DiyFp low = Multiply(minus, c);
    const DiyFp high = Multiply(plus, c);
    // Both products may be one unit off: keep to the inside.
    length = 0;
    exponent = -cached.k;
    GenerateDigits(buffer, length, exponent, {low.f + 1, low.e}, w, {high.f - 1, high.e});
}

char* AppendExponent(char* out, int e) {
    *out++ = e < 0 ? '-' : '+';
    auto k = static_cast<uint32_t>(e < 0 ? -e : e);
    if (k < 10) {
        *out++ = '0';
        *out++ = static_cast<char>('0' + k);
    } else if (k < 100) {
        *out++ = static_cast<char>('0' + k / 10);
        *out++ = static_cast<char>('0' + k % 10);
    } else {
        *out++ = static_cast<char>('0' + k / 100);
        *out++ = static_cast<char>('0' + k / 10 % 10);
        *out++ = static_cast<char>('0' + k % 10);
    }
    return out;
}

// digits[0..k) * 10^(n-k) laid out as %.17g would, whole numbers with ".0".
char* Layout(char* buf, int k, int decimalExponent) {
    constexpr int kMinExp = -4, kMaxExp = 15;
    const int n = k + decimalExponent;
    if (k <= n && n <= kMaxExp) {
        std::memset(buf + k, '0', static_cast<size_t>(n - k));
        buf[n] = '.';
        buf[n + 1] = '0';
        return buf + n + 2;
    }
    if (0 < n && n <= kMaxExp) {
        std::memmove(buf + n + 1, buf + n, static_cast<size_t>(k - n));
        buf[n] = '.';
        return buf + k + 1;
    }
    if (kMinExp < n && n <= 0) {
        std::memmove(buf + 2 - n, buf, static_cast<size_t>(k));
        buf[0] = '0';
        buf[1] = '.';
        std::memset(buf + 2, '0', static_cast<size_t>(-n));
        return buf + 2 - n + k;
    }
    if (k == 1) {
        buf += 1;
    } else {
        std::memmove(buf + 2, buf + 1, static_cast<size_t>(k - 1));
        buf[1] = '.';
        buf += 1 + k;
    }
    *buf++ = 'e';
    return AppendExponent(buf, n - 1);
}

void AppendFloat(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[40];
    char* p = buffer;
    if (std::signbit(value)) {
        *p++ = '-';
        value = -value;
    }
    if (value == 0.0) {
        out.append(buffer, p);
        out += "0.0";
        return;
    }
    int length = 0, exponent = 0;
    Grisu2(p, length, exponent, value);
    out.append(buffer, Layout(p, length, exponent));
}

void AppendNumber(std::string& out, const Json& number) {
    char buffer[24];
    std::to_chars_result r{};
    switch (number.GetKind()) {
    case Json::Kind::Integer: r = std::to_chars(buffer, buffer + sizeof buffer, number.Int()); break;
    case Json::Kind::Unsigned: r = std::to_chars(buffer, buffer + sizeof buffer, number.Uint()); break;
    default: AppendFloat(out, number.Number()); return;
    }
    out.append(buffer, r.ptr);
}

void AppendHex4(std::string& out, uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// The length of the well-formed UTF-8 sequence at s[i] and its code point, or 0 with `bad` set to
// how many bytes make up the ill-formed part (always at least 1).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& codePoint, size_t& bad) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        codePoint = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        codePoint = c & 0x0Fu;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        codePoint = c & 0x07u;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        bad = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char cc = i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
        if (cc < lo || cc > hi) {
            bad = k; // the lead and the continuation bytes that fitted
            return 0;
        }
        lo = 0x80;
        hi = 0xBF;
        codePoint = (codePoint << 6) | (static_cast<uint32_t>(cc) & 0x3Fu);
    }
    return length;
}

void AppendText(std::string& out, std::string_view s, bool asciiOnly) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || (asciiOnly && c == 0x7F)) AppendHex4(out, c);
                else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        size_t bad = 0;
        const size_t length = DecodeUtf8(s, i, codePoint, bad);
        if (length == 0) {
            out += asciiOnly ? "\\ufffd" : "\xEF\xBF\xBD";
            i += bad;
            continue;
        }
        if (!asciiOnly) {
            out.append(s.data() + i, length);
        } else if (codePoint <= 0xFFFF) {
            AppendHex4(out, codePoint);
        } else {
            AppendHex4(out, 0xD7C0u + (codePoint >> 10));
            AppendHex4(out, 0xDC00u + (codePoint & 0x3FFu));
        }
        i += length;
    }
    out += '"';
}

class Writer {
public:
    Writer(std::string& out, const JsonWriteOptions& options) : _out(out), _options(options) {}

    void Value(const Json& v, int depth) {
        switch (v.GetKind()) {
        case Json::Kind::Null: _out += "null"; break;
        case Json::Kind::Bool: _out += v.Bool() ? "true" : "false"; break;
        case Json::Kind::Integer:
        case Json::Kind::Unsigned:
        case Json::Kind::Float: AppendNumber(_out, v); break;
        case Json::Kind::Text: AppendText(_out, v.Text(), _options.asciiOnly); break;
        case Json::Kind::Array: Array(v, depth); break;
        case Json::Kind::Object: Object(v, depth); break;
        }
    }

private:
    void Break(int depth) {
        if (_options.indent < 0) return;
        _out += '\n';
        _out.append(static_cast<size_t>(depth * _options.indent), ' ');
    }

    void Array(const Json& v, int depth) {
        const auto& items = v.Items();
        if (items.empty()) {
            _out += "[]";
            return;
        }
        _out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0) _out += ',';
            Break(depth + 1);
            Value(items[i], depth + 1);
        }
        Break(depth);
        _out += ']';
    }

    void Member(const JsonMember& m, bool first, int depth) {
        if (!first) _out += ',';
        Break(depth + 1);
        AppendText(_out, m.first, _options.asciiOnly);
        _out += _options.indent < 0 ? ":" : ": ";
        Value(m.second, depth + 1);
    }

    void Object(const Json& v, int depth) {
        const auto& members = v.Members();
        if (members.empty()) {
            _out += "{}";
            return;
        }
        _out += '{';
        if (_options.sortKeys) {
            // Objects are small: an insertion sort is all the code this needs (std::sort is a
            // kilobyte of the page).
            std::vector<const JsonMember*> order(members.size());
            for (size_t i = 0; i < members.size(); ++i) {
                size_t at = i;
                for (; at > 0 && members[i].first < order[at - 1]->first; --at) order[at] = order[at - 1];
                order[at] = &members[i];
            }
            for (size_t i = 0; i < order.size(); ++i) Member(*order[i], i == 0, depth);
        } else {
            for (size_t i = 0; i < members.size(); ++i) Member(members[i], i == 0, depth);
        }
        Break(depth);
        _out += '}';
    }

    std::string& _out;
    const JsonWriteOptions& _options;
};

} // namespace

void AppendJson(std::string& out, const Json& value, const JsonWriteOptions& options) {
    Writer(out, options).Value(value, 0);
}

std::string WriteJson(const Json& value, const JsonWriteOptions& options) {
    std::string out;
    AppendJson(out, value, options);
    return out;
}

std::string JsonNumberText(const Json& number) {
    std::string out;
    AppendNumber(out, number);
    return out;
}

} // namespace wg
