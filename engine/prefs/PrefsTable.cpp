/*
 * Turns the table of typed values into its stored JSON document and back. Writing sorts the values
 * into one section per type, computes a checksum over the compact form of those sections, and adds
 * it to the indented text. Reading runs the same path backwards: it collects the sections,
 * recomputes the checksum, then checks each value against its section's type. Both directions must
 * share one compact form, or good documents would be refused as damaged. The UTF-8 helpers let
 * callers clean keys and texts before they are stored.
 */
#include "engine/prefs/PrefsTable.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Json.h"

namespace wg {
namespace {
constexpr const char* kIntSection = "int";
constexpr const char* kFloatSection = "float";
constexpr const char* kTextSection = "text";

constexpr const char* kChecksumMember = "crc32";

// Fills the digits from the right, so small values keep their leading zeros: 0x2A gives
// "0000002a".
std::string Hex8(uint32_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = digits[value & 0xFu];
    return out;
}

// Every stored generation is written with sorted keys, and so is the text the checksum covers.
constexpr JsonWriteOptions kCompact{.indent = -1, .sortKeys = true};

// `sections` must not contain the checksum member itself. Changing kCompact changes the result for
// the same values, so documents already stored with a checksum would no longer match.
std::string ChecksumOf(const Json& sections) { return Hex8(PrefsTable::Crc32(WriteJson(sections, kCompact))); }

// A value as a message shows it: one line, ASCII, cut short.
std::string Shown(const Json& v) {
    std::string text = WriteJson(v, {.indent = -1, .sortKeys = true, .asciiOnly = true});
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

// A wrongly typed value yields nothing; the caller reports it.
bool ReadInt(const Json& v, int32_t& out, std::string& reason) {
    // Compared as unsigned, so a huge value cannot turn negative first and slip through:
    // 2147483647 is accepted, 2147483648 is refused.
    if (v.IsUnsigned()) {
        const auto u = v.Uint();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            reason = "integer out of the 32-bit range";
            return false;
        }
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.IsInteger()) {
        const auto i = v.Int();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
            reason = "integer out of the 32-bit range";
            return false;
        }
        out = static_cast<int32_t>(i);
        return true;
    }
    reason = "not an integer (" + Shown(v) + ")";
    return false;
}

bool ReadFloat(const Json& v, float& out, std::string& reason) {
    if (!v.IsNumber()) {
        reason = "not a number (" + Shown(v) + ")";
        return false;
    }
    const auto d = v.Number();
    // Tested before narrowing: 1e39 is finite as a double but lies beyond FLT_MAX (about 3.4e38),
    // and converting it to a float would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
        reason = "number out of the float range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}
} // namespace

// Returns null for a missing key. The pointer goes into the map, so it stays good while other keys
// are added, but not once its own key is erased or the table is cleared or replaced.
const PrefsValue* PrefsTable::Find(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void PrefsTable::Set(std::string_view key, PrefsValue value) {
    // The map's transparent comparison looks up the view directly; a std::string is built only
    // when the key is new.
    const auto it = _values.find(key);
    if (it != _values.end())
        it->second = std::move(value);
    else
        _values.emplace(std::string(key), std::move(value));
}

void PrefsTable::Erase(std::string_view key) {
    const auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

Json PrefsTable::ToJson() const {
    Json ints = Json::MakeObject();
    Json floats = Json::MakeObject();
    Json texts = Json::MakeObject();
    for (const auto& [key, value] : _values) {
        if (const auto* i = std::get_if<int32_t>(&value))
            ints[key] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            // The double holds the float exactly, so it reads back bit for bit.
            floats[key] = static_cast<double>(*f);
        else
            texts[key] = std::get<std::string>(value);
    }
    Json doc = Json::MakeObject();
    // All three sections are written even when empty, and the checksum covers them as such.
    // Dropping an empty section from a checksummed document therefore makes it fail on reading.
    doc[kIntSection] = std::move(ints);
    doc[kFloatSection] = std::move(floats);
    doc[kTextSection] = std::move(texts);
    return doc;
}

std::string PrefsTable::ToText() const {
    Json doc = ToJson();
    // The right side is evaluated before the member is created, so the checksum covers the three
    // sections alone.
    doc[kChecksumMember] = ChecksumOf(doc);
    // Keys and texts are kept valid UTF-8 on the way in; replace is only a last guard.
    return WriteJson(doc, {.indent = 2, .sortKeys = true}) + "\n";
}

uint32_t PrefsTable::Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Works out the effect of one byte, bit by bit from the lowest. For i = 0x80, seven
            // plain shifts leave 1, and the eighth step gives 0xEDB88320 as the entry.
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    // Each step uses the low byte of the running value to pick a table entry and shifts the rest
    // down. For empty input the loop does nothing and the two inversions cancel, giving 0.
    for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Goes in three stages: sort the members, verify the checksum, then read the typed values. `out`
// is assigned only after all of them succeed, so a refused document leaves it as it was.
bool PrefsTable::FromJson(const Json& document, PrefsTable& out, std::string& error) {
    if (!document.IsObject()) {
        error = "the document is not a JSON object";
        return false;
    }
    Json sections = Json::MakeObject();
    const Json* checksum = nullptr;
    for (const auto& [name, value] : document.Members()) {
        if (name == kChecksumMember) {
            checksum = &value;
        } else if (name == kIntSection || name == kFloatSection || name == kTextSection) {
            if (!value.IsObject()) {
                error = "section " + Shown(Json(name)) + " is not an object";
                return false;
            }
            sections[name] = value;
        } else {
            error = "unknown member " + Shown(Json(name));
            return false;
        }
    }
    if (checksum) {
        if (!checksum->IsText() || checksum->Text().size() != 8 ||
            checksum->Text().find_first_not_of("0123456789abcdef") != std::string::npos) {
            error = "\"crc32\" is not 8 hex digits";
            return false;
        }
        // Computed from the parsed sections written out again, so indentation and member order in
        // the stored text do not affect it.
        const std::string actual = ChecksumOf(sections);
        if (actual != checksum->Text()) {
            error = "checksum mismatch: the file says " + checksum->Text() + ", its content gives " + actual;
            return false;
        }
    }
    PrefsTable table;
    std::string bad;
    // Stops at the first bad entry and leaves its description in `bad`; the && chain below then
    // skips the remaining sections. An absent section counts as empty.
    const auto readSection = [&](const char* section, auto&& read) {
        const Json* found = sections.Find(section);
        if (!found) return true;
        for (const auto& [key, value] : found->Members()) {
            std::string reason;
            // `table` already holds the keys of the sections read before, so a key in both "int"
            // and "text" is caught when "text" is read.
            if (table.Find(key))
                reason = "the key is also stored in another section";
            else if (read(key, value, reason))
                continue;
            bad = "key " + Shown(Json(key)) + " in \"" + section + "\": " + reason;
            return false;
        }
        return true;
    };
    const bool ok =
        readSection(kIntSection, [&](const std::string& key, const Json& v, std::string& reason) {
            int32_t i = 0;
            if (!ReadInt(v, i, reason)) return false;
            table.Set(key, i);
            return true;
        }) &&
        readSection(kFloatSection, [&](const std::string& key, const Json& v, std::string& reason) {
            float f = 0.0f;
            if (!ReadFloat(v, f, reason)) return false;
            table.Set(key, f);
            return true;
        }) &&
        readSection(kTextSection, [&](const std::string& key, const Json& v, std::string& reason) {
            if (!v.IsText()) {
                reason = "not a text (" + Shown(v) + ")";
                return false;
            }
            table.Set(key, v.Text());
            return true;
        });
    if (!ok) {
        error = std::move(bad);
        return false;
    }
    out = std::move(table);
    return true;
}

// Decodes each sequence to its code point and then checks the range. The bytes C3 A9 give 0x03 and
// 0x29, joined as 0x03 << 6 | 0x29 = 0xE9, which is valid.
bool PrefsTable::IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0u) == 0xC0u) {
            length = 2;
            codePoint = c & 0x1Fu;
        } else if ((c & 0xF0u) == 0xE0u) {
            length = 3;
            codePoint = c & 0x0Fu;
        } else if ((c & 0xF8u) == 0xF0u) {
            length = 4;
            codePoint = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid; this also keeps the loop below
        // inside the view.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0u) != 0x80u) return false;
            codePoint = (codePoint << 6) | (cc & 0x3Fu);
        }
        // Indexed by sequence length, to refuse code points written longer than needed: C0 80
        // decodes to 0, below the 0x80 that two bytes must reach. Surrogates are refused as well,
        // such as ED A0 80, which decodes to 0xD800.
        static constexpr uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kMinForLength[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Valid text is returned unchanged. Otherwise the text goes through the JSON writer and parser, so
// it comes out just as a stored document would give it back.
std::string PrefsTable::ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    // The writer puts U+FFFD in place of each bad sequence.
    return ParseJson(WriteJson(Json(text))).value_or(Json("")).Text();
}

} // namespace wg
