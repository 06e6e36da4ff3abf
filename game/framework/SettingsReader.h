#pragma once
// Reads the fields of one settings file and keeps the first thing wrong with it, as one line that
// names the file, the field and the reason:
//   .../settings/GameSettings.json: field "jellySettings.DelayBeforeMerge": must not be negative (is -0.2)
// Tuning values have no fallbacks in code, so every read either yields the file's value or fails.
// After the first failure further reads return false without replacing the message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include "engine/core/Json.h"

#include "engine/tween/Ease.h"

namespace wg {

class SettingsReader {
public:
    // `file` is how the file is named in the message (the resource store's description of it).
    explicit SettingsReader(std::string file) : _file(std::move(file)) {}

    bool Failed() const { return _failed; }
    const std::string& Error() const { return _error; }

    // Records the failure of `field` (a dotted path; empty for the whole file). Always false.
    bool Fail(std::string_view field, std::string_view reason);
    // The same with the reason in pieces, joined here once rather than by string sums at each caller.
    bool Fail(std::string_view field, std::initializer_list<std::string_view> reason);

    // The member `key` of the object at `path`, or nullptr after recording it as missing.
    const Json* Member(const Json& object, std::string_view path, std::string_view key);
    const Json* Object(const Json& object, std::string_view path, std::string_view key);
    const Json* Array(const Json& object, std::string_view path, std::string_view key);

    bool Float(const Json& object, std::string_view path, std::string_view key, float& out);
    // A float that is >= 0 (durations, delays, gaps).
    bool NonNegative(const Json& object, std::string_view path, std::string_view key, float& out);
    // A float that is > 0 (widths).
    bool Positive(const Json& object, std::string_view path, std::string_view key, float& out);
    // A float from `min` to `max`; `minExcluded` makes it greater than `min` (widths). Values that
    // only fail at the first move (a delay of 2^31 s never ends) are refused at start-up.
    bool Range(const Json& object, std::string_view path, std::string_view key, float min, float max,
               float& out, bool minExcluded = false);
    bool Int(const Json& object, std::string_view path, std::string_view key, int& out);
    bool String(const Json& object, std::string_view path, std::string_view key, std::string& out);
    bool EaseName(const Json& object, std::string_view path, std::string_view key, tween::Ease& out);
    bool Bool(const Json& object, std::string_view path, std::string_view key, bool& out);
    // [x, y] and [x, y, z] lists of numbers.
    bool Vec2(const Json& object, std::string_view path, std::string_view key, glm::vec2& out);
    bool Vec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out);
    // [x, y, z], each from -limit to limit (positions in the scene).
    bool Vec3Within(const Json& object, std::string_view path, std::string_view key, float limit,
                    glm::vec3& out);
    // [r, g, b, a], each between 0 and 1.
    bool Color(const Json& object, std::string_view path, std::string_view key, glm::vec4& out);
    // Fails on the first member of `object` that is not one of `keys`: a misspelt member would
    // otherwise be ignored while the value it meant to set reads as missing.
    bool OnlyKnown(const Json& object, std::string_view path, std::initializer_list<std::string_view> keys);

    // One plain member of a settings struct, so that a run of them is a constant table read by one
    // loop instead of a call per member at every reader.
    struct Field {
        enum class Kind : std::uint8_t {
            Float, NonNegative, Positive, Range, RangeAbove, Int, String, Ease, Bool, Vec2, Vec3, Vec3Within, Color
        };
        const char* key;
        Kind kind;
        std::uint16_t offset; // of the member in the struct read (offsetof)
        float min = 0.0f;     // Range and RangeAbove (greater than min)
        float max = 0.0f;     // Range and RangeAbove; the limit of Vec3Within
    };
    // Reads `fields` in their order into the struct at `base`; false at the first failure.
    bool Fields(const Json& object, std::string_view path, void* base, std::span<const Field> fields);
    // OnlyKnown with the keys of `fields`.
    bool OnlyFields(const Json& object, std::string_view path, std::span<const Field> fields);
    // The object `key` of the file, holding only the members of `fields`, read by Fields.
    bool Section(const Json& file, std::string_view key, void* base, std::span<const Field> fields);

    // Value checks for elements that are not object members (array items); `field` names the element.
    bool FloatValue(const Json& value, std::string_view field, float& out);
    bool StringValue(const Json& value, std::string_view field, std::string& out);

    static std::string Join(std::string_view path, std::string_view key);
    static std::string Index(std::string_view path, std::size_t index);
    // "a number", "a text", ... for messages.
    static std::string_view KindName(const Json& value);

private:
    std::string _file;
    std::string _error;
    bool _failed = false;
};

} // namespace wg
