#pragma once
// The values of a preferences store, and their typed JSON document:
//   { "crc32": "5d1f0c2a", "float": { "volume": 0.5 }, "int": { "level": 3 }, "text": { "name": "Ann" } }
// Typed sections keep an integer from ever reading back as a float. "crc32" is the CRC-32 (IEEE,
// as zlib computes it) of the three sections written compactly (no blanks, keys sorted by their
// bytes, without "crc32"), as 8 lower-case hex digits: a flipped bit anywhere in a stored generation is
// found on reading. Documents written before the checksum existed have no "crc32" and are still
// read, with only the shape checked.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Json.h"

namespace wg {

using PrefsValue = std::variant<int32_t, float, std::string>;

class PrefsTable {
public:
    const PrefsValue* Find(std::string_view key) const;
    // Replaces whatever the key held, of any type.
    void Set(std::string_view key, PrefsValue value);
    void Erase(std::string_view key);
    void Clear() { _values.clear(); }
    size_t Size() const { return _values.size(); }
    bool operator==(const PrefsTable&) const = default;

    Json ToJson() const;
    // The document as stored on disk: indented, ends with a newline.
    std::string ToText() const;

    // Reads a stored document. Anything we would never have written is refused (returns false,
    // reason in `error`) as damage: a member other than the three sections and "crc32", a
    // section that is not an object, a value not of its section's type (text or a fraction in
    // "int"), a key in two sections, or a "crc32" that is malformed or does not match.
    static bool FromJson(const Json& document, PrefsTable& out, std::string& error);

    static uint32_t Crc32(std::string_view bytes);

    // JSON holds only UTF-8; bytes that are not are replaced (U+FFFD) so memory and disk agree.
    static bool IsValidUtf8(std::string_view text);
    static std::string ToValidUtf8(std::string_view text);

private:
    std::map<std::string, PrefsValue, std::less<>> _values;
};

} // namespace wg
