/*
 * Turns one JSON text into a Json tree by recursive descent. ParseJson runs a Reader whose methods
 * share one cursor, _p: Value picks a method by the next byte, and Object and Array call Value
 * again for what they hold. Each finished value is moved into the caller's `out`. A problem is
 * recorded by Fail at the place where _p then stands, so a method that wants an earlier place
 * reported moves _p back first. The false then travels up unchanged, and each enclosing object or
 * array adds its key or index to the path.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/CharConv.h"
#include "engine/core/Json.h"

namespace wg {
namespace {

// Quotes visible ASCII only. A space, a control character or a byte from 0x7F up is given in hex,
// so a space reads as byte 0x20.
std::string Shown(unsigned char c) {
    if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("byte 0x") + kHex[c >> 4] + kHex[c & 0xF];
}

// A 64-bit size_t has at most 20 digits, so the buffer always suffices and the error code of
// to_chars needs no check.
std::string Decimal(size_t n) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// Puts an outer step in front of an inner path. An index follows its array's key without a dot:
// "[1]" and "colorType" give "[1].colorType", then "goals" in front gives "goals[1].colorType".
std::string MemberPath(std::string_view key, const std::string& inner) {
    std::string out(key);
    if (!inner.empty() && inner[0] != '[') out += '.';
    return out + inner;
}

// Good for one text: neither the cursor nor _failed is ever reset. It keeps pointers into the
// text, which must outlive it.
class Reader {
public:
    Reader(std::string_view text, JsonParseError* error) : _begin(text.data()), _p(text.data()), _end(text.data() + text.size()), _error(error) {}

    bool Document(Json& out) {
        // _begin stays before the mark, so a reported byte and first-line column count its three
        // bytes: the character right after it is column 4.
        if (_end - _p >= 3 && std::string_view(_p, 3) == "\xEF\xBB\xBF") _p += 3;
        if (!Value(out, 0)) return false;
        SkipBlanks();
        if (_p != _end) return Fail("text after the end of the document");
        return true;
    }

private:
    // Records the first problem, at the current position.
    bool Fail(std::string reason) {
        // Only the first problem is kept. Returning false lets callers write `return Fail(...)`.
        if (_failed) return false;
        _failed = true;
        if (_error) {
            _error->reason = std::move(reason);
            _error->byte = static_cast<size_t>(_p - _begin);
            _error->line = 1;
            const char* lineStart = _begin;
            for (const char* q = _begin; q < _p; ++q)
                if (*q == '\n') {
                    ++_error->line;
                    lineStart = q + 1;
                }
            _error->column = static_cast<size_t>(_p - lineStart) + 1;
        }
        return false;
    }
    // "unexpected 'x'; expected <what>", or the end of the text where it is.
    bool Unexpected(const char* what) {
        std::string reason = "unexpected ";
        reason += _p == _end ? std::string("end of the text") : Shown(static_cast<unsigned char>(*_p));
        reason += "; expected ";
        reason += what;
        return Fail(std::move(reason));
    }
    // As the failure unwinds, each level puts its key or index in front of the path.
    void Within(std::string_view key) {
        if (_error) _error->field = MemberPath(key, _error->field);
    }
    void Within(size_t index) {
        if (_error) _error->field = MemberPath("[" + Decimal(index) + "]", _error->field);
    }

    void SkipBlanks() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }

    // `depth` is the number of arrays and objects around this value, 0 at the top. Blanks in front
    // are skipped here, so callers need not do it after ':', '[' or ','.
    bool Value(Json& out, int depth) {
        SkipBlanks();
        if (_p == _end) return Unexpected("a value");
        switch (*_p) {
        case '{': return Object(out, depth + 1);
        case '[': return Array(out, depth + 1);
        case '"': {
            std::string text;
            if (!Text(text)) return false;
            out = Json(std::move(text));
            return true;
        }
        case 't': return Literal("true", out, Json(true));
        case 'f': return Literal("false", out, Json(false));
        case 'n': return Literal("null", out, Json());
        default:
            if (*_p == '-' || (*_p >= '0' && *_p <= '9')) return Number(out);
            return Unexpected("a value");
        }
    }

    // The length is compared first so that the view never reaches past the text. On a mismatch _p
    // is still at the word's first letter, which is what gets reported. Letters after a full
    // match, as in "truex", are left for the caller, which finds no ',', bracket or end there.
    bool Literal(std::string_view word, Json& out, Json value) {
        if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return Fail("invalid literal; expected true, false or null");
        _p += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth) {
        // Checked before the brace is consumed, so the error points at the bracket that goes too
        // deep. 128 nested levels pass and the 129th is refused, which bounds the recursion.
        if (depth > kMaxJsonDepth) return TooDeep();
        ++_p;
        std::vector<JsonMember> members;
        SkipBlanks();
        // The empty object is handled apart because the loop below insists on a key. That is also
        // why a comma right before '}' is refused.
        if (_p != _end && *_p == '}') {
            ++_p;
            out = Json(std::move(members));
            return true;
        }
        for (;;) {
            SkipBlanks();
            if (_p == _end || *_p != '"')
                return Unexpected("a key in double quotes");
            const char* keyStart = _p;
            std::string key;
            if (!Text(key)) return false;
            for (const JsonMember& m : members)
                if (m.first == key) {
                    // The error should point at the second key's opening quote, not past its end.
                    _p = keyStart;
                    Fail("the key \"" + key + "\" is given twice in one object");
                    if (_error) {
                        _error->duplicateKey = true;
                        // The path starts as the bare key; the enclosing levels put theirs in
                        // front through Within as the failure unwinds.
                        _error->field = key;
                    }
                    return false;
                }
            SkipBlanks();
            if (_p == _end || *_p != ':')
                return Unexpected("':' after the key");
            ++_p;
            // The member goes in as null first and its value is read in place. The reference stays
            // good because nested calls fill vectors of their own, and the key is still at hand
            // for Within if the value fails.
            members.emplace_back(std::move(key), Json());
            if (!Value(members.back().second, depth)) {
                Within(members.back().first);
                return false;
            }
            SkipBlanks();
            if (_p != _end && *_p == ',') {
                ++_p;
                continue;
            }
            if (_p != _end && *_p == '}') {
                ++_p;
                out = Json(std::move(members));
                return true;
            }
            return Unexpected("',' or '}'");
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > kMaxJsonDepth) return TooDeep();
        ++_p;
        std::vector<Json> items;
        SkipBlanks();
        if (_p != _end && *_p == ']') {
            ++_p;
            out = Json(std::move(items));
            return true;
        }
        for (;;) {
            // Added before it is read, so size() - 1 is the index of the failing item. After a
            // comma Value must find something, so "[1,]" is refused at the ']'.
            items.emplace_back();
            if (!Value(items.back(), depth)) {
                Within(items.size() - 1);
                return false;
            }
            SkipBlanks();
            if (_p != _end && *_p == ',') {
                ++_p;
                continue;
            }
            if (_p != _end && *_p == ']') {
                ++_p;
                out = Json(std::move(items));
                return true;
            }
            return Unexpected("',' or ']'");
        }
    }

    bool TooDeep() { return Fail("nested deeper than " + Decimal(static_cast<size_t>(kMaxJsonDepth)) + " levels"); }

    // Steps over a run of digits; false, with _p unmoved, when there is not at least one.
    bool Digits() {
        if (_p == _end || *_p < '0' || *_p > '9') return false;
        while (_p != _end && *_p >= '0' && *_p <= '9') ++_p;
        return true;
    }

    bool Number(Json& out) {
        const char* start = _p;
        const bool negative = *_p == '-';
        if (negative) ++_p;
        if (_p != _end && *_p == '0') {
            ++_p;
            if (_p != _end && *_p >= '0' && *_p <= '9') {
                // Back to the sign or the 0, so "-01" is reported at its '-'.
                _p = start;
                return Fail("a number may not start with 0 followed by digits");
            }
        } else if (!Digits()) {
            return Fail("invalid number; expected a digit after '-'");
        }
        bool isFloat = false;
        if (_p != _end && *_p == '.') {
            ++_p;
            isFloat = true;
            if (!Digits()) return Fail("invalid number; expected a digit after '.'");
        }
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            isFloat = true;
            if (_p != _end && (*_p == '+' || *_p == '-')) ++_p;
            if (!Digits()) return Fail("invalid number; expected a digit in the exponent");
        }
        if (!isFloat) {
            // Digits that fit 64 bits are an integer; more become a float, as other readers do.
            uint64_t magnitude = 0;
            bool fits = true;
            for (const char* q = start + (negative ? 1 : 0); q < _p && fits; ++q) {
                const auto digit = static_cast<uint64_t>(*q - '0');
                // Tests magnitude * 10 + digit <= max without overflowing. With magnitude
                // 1844674407370955161 a next digit 5 still fits and gives 18446744073709551615,
                // while a 6 does not and the number becomes a float.
                if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) fits = false;
                else magnitude = magnitude * 10 + digit;
            }
            if (fits && !negative) {
                out = Json(magnitude);
                return true;
            }
            // Negative integers reach down to -2^63. That one is chosen by hand, since 2^63 has no
            // positive int64_t to negate. One further down falls through to the float path, and
            // "-0" becomes the integer 0.
            if (fits && magnitude <= uint64_t{1} << 63) {
                out = Json(magnitude == uint64_t{1} << 63 ? std::numeric_limits<int64_t>::min()
                                                          : -static_cast<int64_t>(magnitude));
                return true;
            }
        }
        // The reader needs a terminated copy: the text may end right after the number.
        const std::string token(start, _p);
        const double value = CharConv::ReadDouble(token.c_str(), nullptr);
        // An infinity must not get into the tree: the writer would turn it into null.
        if (!std::isfinite(value)) {
            _p = start;
            return Fail("the number " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) +
                        " is beyond the range of a double");
        }
        out = Json(value);
        return true;
    }

    // Reads exactly four hex digits in either case. On failure _p is left where the digits
    // stopped, and Escape moves it back to the backslash.
    bool Hex4(uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i, ++_p) {
            if (_p == _end) return false;
            const char c = *_p;
            uint32_t digit = 0;
            if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
            else return false;
            unit = unit * 16 + digit;
        }
        return true;
    }

    // Encodes in one to four bytes; U+20AC becomes E2 82 AC. Surrogates must not be passed in, and
    // Escape refuses or joins them beforehand.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        const char* at = _p; // the backslash
        ++_p;
        if (_p == _end) return Fail("unexpected end of the text in an escape");
        const char c = *_p++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default:
            _p = at;
            return Fail("invalid escape \\" + std::string(1, c >= 0x20 && c < 0x7F ? c : '?') +
                        "; escapes are \\\" \\\\ \\/ \\b \\f \\n \\r \\t and \\uXXXX");
        }
        uint32_t unit = 0;
        if (!Hex4(unit)) {
            _p = at;
            return Fail("invalid \\u escape; expected four hex digits");
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            _p = at;
            return Fail("invalid \\u escape; a low surrogate without a high one before it");
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u' || (_p += 2, !Hex4(low)) || low < 0xDC00 || low > 0xDFFF) {
                _p = at;
                return Fail("invalid \\u escape; a high surrogate must be followed by a \\u escape of a low one");
            }
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, unit);
        return true;
    }

    // A quoted text; _p at the opening quote.
    bool Text(std::string& out) {
        ++_p;
        for (;;) {
            const char* run = _p;
            // Plain ASCII is gathered into one run and appended at once; the loop stops at
            // whatever needs a closer look.
            while (_p != _end && static_cast<unsigned char>(*_p) >= 0x20 && *_p != '"' && *_p != '\\' &&
                   static_cast<unsigned char>(*_p) < 0x80)
                ++_p;
            out.append(run, _p);
            if (_p == _end) return Fail("unexpected end of the text inside a quoted text");
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) return false;
                continue;
            }
            if (c < 0x20) return Fail("control character " + Shown(c) + " in a quoted text; it must be escaped");
            const size_t length = Utf8Length();
            // Utf8Length has moved _p to the byte that broke the sequence, or to the end when the
            // text was cut inside it.
            if (length == 0)
                return Fail(_p == _end ? std::string("unexpected end of the text inside a quoted text")
                                       : "invalid UTF-8: unexpected " + Shown(static_cast<unsigned char>(*_p)));
            out.append(_p, length);
            _p += length;
        }
    }

    // The length of the well-formed sequence at _p, else 0 with _p at the first byte that does not fit.
    size_t Utf8Length() {
        const auto c = static_cast<unsigned char>(*_p);
        size_t length = 0;
        // The limits of the second byte. They are narrower after E0 and F0 to refuse overlong
        // forms, after ED to refuse surrogates and after F4 to refuse anything beyond U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        else return 0;
        for (size_t k = 1; k < length; ++k) {
            if (_p + k >= _end || static_cast<unsigned char>(_p[k]) < lo || static_cast<unsigned char>(_p[k]) > hi) {
                _p = _p + k >= _end ? _end : _p + k;
                return 0;
            }
            // Only the second byte has special limits; later ones may be anything from 80 to BF.
            lo = 0x80;
            hi = 0xBF;
        }
        return length;
    }

    const char* _begin;
    const char* _p;
    const char* _end;
    JsonParseError* _error;
    bool _failed = false;
};

} // namespace

std::string JsonParseError::Message() const {
    return "parse error at line " + Decimal(line) + ", column " + Decimal(column) + ": " + reason;
}

std::optional<Json> ParseJson(std::string_view text, JsonParseError* error) {
    JsonParseError local;
    Reader reader(text, error ? error : &local);
    Json out;
    // The tree is dropped even when only trailing text was wrong, so a caller never sees part of a
    // document.
    if (!reader.Document(out)) return std::nullopt;
    return out;
}

} // namespace wg
