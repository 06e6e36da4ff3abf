#pragma once
// The values of a preferences store, and their typed JSON document:
//   { "int": { "level": 3 }, "float": { "volume": 0.5 }, "text": { "name": "Ann" } }
// Typed sections keep an integer from ever reading back as a float.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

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

    nlohmann::json ToJson() const;
    // The document as stored on disk: indented, ends with a newline.
    std::string ToText() const;

    // Reads a typed document. A document that is not an object of sections is refused (returns
    // false, reason in `error`): it is not ours, or not whole. Inside a good document a value of the
    // wrong type (text in "int", a fraction in "int", a key in two sections) is skipped, and each is
    // logged naming the key and `source`.
    static bool FromJson(const nlohmann::json& document, std::string_view source, PrefsTable& out,
                         std::string& error);

    // JSON holds only UTF-8; bytes that are not are replaced (U+FFFD) so memory and disk agree.
    static bool IsValidUtf8(std::string_view text);
    static std::string ToValidUtf8(std::string_view text);

private:
    std::map<std::string, PrefsValue, std::less<>> _values;
};

} // namespace wg
