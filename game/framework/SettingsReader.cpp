/*
 * Reads typed values out of parsed JSON and keeps the first problem as a one-line message with
 * file, field and reason. Lookups by key go through Member, which does nothing more once a failure
 * is recorded, so later reads cannot replace the first message. Section is the table-driven way
 * in: it finds a top-level object, refuses names absent from the table, then has Fields store the
 * values at their offsets in a struct. Both steps use the same table, so the accepted names and
 * the required names are the same set.
 */
#include "game/framework/SettingsReader.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "engine/core/TextFormat.h"

namespace wg {

// Returns false in both cases, so a reader can end with "return Fail(...)". Field "a.b" with
// reason "is missing" gives: file, colon, field "a.b": is missing. An empty field, as for the
// file's top level, leaves the field part out.
bool SettingsReader::Fail(std::string_view field, std::string_view reason) {
    if (_failed) return false;
    _failed = true;
    _error = _file + ": ";
    if (!field.empty()) {
        _error += "field \"";
        _error += field;
        _error += "\": ";
    }
    _error += reason;
    return false;
}

bool SettingsReader::Fail(std::string_view field, std::initializer_list<std::string_view> reason) {
    // The other overload tests this too; testing here avoids joining a text that would be dropped.
    if (_failed) return false;
    std::string text;
    for (const std::string_view part : reason) text += part;
    return Fail(field, text);
}

// Builds the dotted name used in messages: "jump" and "speed" give "jump.speed", while an empty
// path gives plain "speed".
std::string SettingsReader::Join(std::string_view path, std::string_view key) {
    std::string out(path);
    if (!out.empty()) out += '.';
    out += key;
    return out;
}

// Names a list item, counting from 0: "offset" and 2 give "offset[2]".
std::string SettingsReader::Index(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + TextFormat::Unsigned(index) + "]";
}

// The names carry their article because they are put straight into sentences such as "must be a
// list, not a number".
std::string_view SettingsReader::KindName(const Json& value) {
    switch (value.GetKind()) {
    case Json::Kind::Null: return "null";
    case Json::Kind::Bool: return "a boolean";
    case Json::Kind::Integer:
    case Json::Kind::Unsigned:
    case Json::Kind::Float: return "a number";
    case Json::Kind::Text: return "a text";
    case Json::Kind::Array: return "a list";
    case Json::Kind::Object: return "an object";
    }
    return "an unknown value";
}

// A null result means that a failure is on record, from this call or an earlier one, so callers
// can return at once without reporting anything.
const Json* SettingsReader::Member(const Json& object, std::string_view path, std::string_view key) {
    if (_failed) return nullptr;
    if (!object.IsObject()) {
        Fail(path, {"must be an object, not ", KindName(object)});
        return nullptr;
    }
    const Json* found = object.Find(key);
    if (!found) Fail(Join(path, key), "is missing");
    return found;
}

// A member that is present but null is not treated as missing: it fails with "must be an object,
// not null".
const Json* SettingsReader::Object(const Json& object, std::string_view path, std::string_view key) {
    const Json* value = Member(object, path, key);
    if (!value) return nullptr;
    if (!value->IsObject()) {
        Fail(Join(path, key), {"must be an object, not ", KindName(*value)});
        return nullptr;
    }
    return value;
}

const Json* SettingsReader::Array(const Json& object, std::string_view path, std::string_view key) {
    const Json* value = Member(object, path, key);
    if (!value) return nullptr;
    if (!value->IsArray()) {
        Fail(Join(path, key), {"must be a list, not ", KindName(*value)});
        return nullptr;
    }
    return value;
}

bool SettingsReader::FloatValue(const Json& value, std::string_view field, float& out) {
    if (_failed) return false;
    if (!value.IsNumber()) return Fail(field, {"must be a number, not ", KindName(value)});
    const double d = value.Number();
    // Checked as a double, before the cast: 1e39 is a valid double but lies beyond the largest
    // float, about 3.4e38, and converting it would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return Fail(field, "is out of range");
    out = static_cast<float>(d);
    return true;
}

bool SettingsReader::StringValue(const Json& value, std::string_view field, std::string& out) {
    if (_failed) return false;
    if (!value.IsText()) return Fail(field, {"must be a text, not ", KindName(value)});
    out = value.Text();
    return true;
}

bool SettingsReader::Float(const Json& object, std::string_view path, std::string_view key, float& out) {
    const Json* value = Member(object, path, key);
    return value && FloatValue(*value, Join(path, key), out);
}

bool SettingsReader::NonNegative(const Json& object, std::string_view path, std::string_view key, float& out) {
    // Read into a local first, so that out keeps its previous value when the sign check fails.
    // Positive and Range do the same.
    float v = 0.0f;
    if (!Float(object, path, key, v)) return false;
    if (v < 0.0f) return Fail(Join(path, key), {"must not be negative (is ", TextFormat::Number(v), ")"});
    out = v;
    return true;
}

bool SettingsReader::Positive(const Json& object, std::string_view path, std::string_view key, float& out) {
    float v = 0.0f;
    if (!Float(object, path, key, v)) return false;
    // The test sees the value after narrowing to float, so a tiny positive number such as 1e-50
    // has become 0 and is refused.
    if (!(v > 0.0f)) return Fail(Join(path, key), {"must be greater than 0 (is ", TextFormat::Number(v), ")"});
    out = v;
    return true;
}

// Both ends are allowed unless minExcluded is set. With min 0 and max 1, a value of 0 passes by
// default and fails with minExcluded, while 1 passes either way.
bool SettingsReader::Range(const Json& object, std::string_view path, std::string_view key, float min,
                           float max, float& out, bool minExcluded) {
    float v = 0.0f;
    if (!Float(object, path, key, v)) return false;
    // The comparison is made in float: 1.00000001 in the file has been rounded to 1 by now and
    // passes a max of 1.
    if (v < min || v > max || (minExcluded && v == min))
        return Fail(Join(path, key), {minExcluded ? "must be greater than " : "must be from ", TextFormat::Number(min),
                                      minExcluded ? " and at most " : " to ", TextFormat::Number(max), " (is ",
                                      TextFormat::Number(v), ")"});
    out = v;
    return true;
}

bool SettingsReader::Int(const Json& object, std::string_view path, std::string_view key, int& out) {
    const Json* value = Member(object, path, key);
    if (!value) return false;
    const std::string field = Join(path, key);
    // A number that is not whole and a value that is no number get different messages, since "not
    // a number" would mislead for 2.5.
    if (!value->IsInteger())
        return value->IsNumber() ? Fail(field, "must be a whole number")
                                 : Fail(field, {"must be a whole number, not ", KindName(*value)});
    const auto v = value->Int();
    // Must come before the cast, which would otherwise change the value silently: 3000000000 is
    // above the 32-bit maximum of 2147483647.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return Fail(field, "is out of range");
    out = static_cast<int>(v);
    return true;
}

bool SettingsReader::String(const Json& object, std::string_view path, std::string_view key, std::string& out) {
    const Json* value = Member(object, path, key);
    return value && StringValue(*value, Join(path, key), out);
}

bool SettingsReader::EaseName(const Json& object, std::string_view path, std::string_view key, tween::Ease& out) {
    std::string name;
    if (!String(object, path, key, name)) return false;
    // ParseEase decides which names exist. An unknown one is quoted in the message, and out stays
    // as it was.
    const std::optional<tween::Ease> ease = tween::ParseEase(name);
    if (!ease) return Fail(Join(path, key), {"\"", name, "\" is not an easing curve (for example \"OutQuad\")"});
    out = *ease;
    return true;
}

bool SettingsReader::Bool(const Json& object, std::string_view path, std::string_view key, bool& out) {
    const Json* value = Member(object, path, key);
    if (!value) return false;
    // Strict on purpose of type: the numbers 1 and 0 are not taken as true and false here.
    if (!value->IsBool()) return Fail(Join(path, key), {"must be true or false, not ", KindName(*value)});
    out = value->Bool();
    return true;
}

namespace {
// Shared by Vec2, Vec3 and Color. Components go straight into out, so if item 2 is bad, items 0
// and 1 have already been written; callers must not use out after a false result.
template <int N>
bool Numbers(SettingsReader& reader, const Json& object, std::string_view path, std::string_view key,
             glm::vec<N, float>& out, const char* shape) {
    const Json* list = reader.Array(object, path, key);
    if (!list) return false;
    const std::string field = SettingsReader::Join(path, key);
    // The length must match exactly, so a longer list is refused rather than cut short.
    if (list->Size() != static_cast<std::size_t>(N)) return reader.Fail(field, {"must be a list ", shape});
    for (int i = 0; i < N; ++i)
        if (!reader.FloatValue((*list)[static_cast<std::size_t>(i)], SettingsReader::Index(field, static_cast<std::size_t>(i)),
                               out[i]))
            return false;
    return true;
}
} // namespace

bool SettingsReader::Vec2(const Json& object, std::string_view path, std::string_view key, glm::vec2& out) {
    return Numbers<2>(*this, object, path, key, out, "of two numbers [x, y]");
}

bool SettingsReader::Vec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out) {
    return Numbers<3>(*this, object, path, key, out, "of three numbers [x, y, z]");
}

// The limit applies to the components separately, not to the vector's length. With a limit of 10,
// [0, -12, 3] fails and the message names item 1.
bool SettingsReader::Vec3Within(const Json& object, std::string_view path, std::string_view key, float limit,
                                glm::vec3& out) {
    // Unlike plain Vec3, this leaves out unchanged on failure, because the value is copied after
    // the last check.
    glm::vec3 v{};
    if (!Vec3(object, path, key, v)) return false;
    for (int i = 0; i < 3; ++i)
        if (v[i] < -limit || v[i] > limit)
            return Fail(Index(Join(path, key), static_cast<std::size_t>(i)),
                        {"must be from ", TextFormat::Number(-limit), " to ", TextFormat::Number(limit), " (is ",
                         TextFormat::Number(v[i]), ")"});
    out = v;
    return true;
}

bool SettingsReader::Color(const Json& object, std::string_view path, std::string_view key, glm::vec4& out) {
    // The components are stored before the 0 to 1 check below, so a refused colour has already
    // replaced the old one in out.
    if (!Numbers<4>(*this, object, path, key, out, "of four numbers [r, g, b, a]")) return false;
    for (int i = 0; i < 4; ++i)
        if (out[i] < 0.0f || out[i] > 1.0f)
            return Fail(Index(Join(path, key), static_cast<std::size_t>(i)),
                        {"must be between 0 and 1 (is ", TextFormat::Number(out[i]), ")"});
    return true;
}

// Catches misspelt names, which would otherwise be ignored. It says nothing about missing fields;
// the readers report those through Member.
bool SettingsReader::OnlyKnown(const Json& object, std::string_view path,
                               std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.Members())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) return Fail(Join(path, key), "is not a known field");
    return true;
}

// The base must point to the struct that the offsets were taken from, and a field's kind must
// match its member's real type, because the casts below check nothing.
bool SettingsReader::Fields(const Json& object, std::string_view path, void* base, std::span<const Field> fields) {
    using Kind = Field::Kind;
    for (const Field& f : fields) {
        void* at = static_cast<char*>(base) + f.offset;
        const std::string_view key = f.key;
        // Starts as false, so a kind without a case stops the read instead of passing unnoticed.
        bool ok = false;
        switch (f.kind) {
        case Kind::Float: ok = Float(object, path, key, *static_cast<float*>(at)); break;
        case Kind::NonNegative: ok = NonNegative(object, path, key, *static_cast<float*>(at)); break;
        case Kind::Positive: ok = Positive(object, path, key, *static_cast<float*>(at)); break;
        case Kind::Range: ok = Range(object, path, key, f.min, f.max, *static_cast<float*>(at)); break;
        case Kind::RangeAbove: ok = Range(object, path, key, f.min, f.max, *static_cast<float*>(at), true); break;
        case Kind::Int: ok = Int(object, path, key, *static_cast<int*>(at)); break;
        case Kind::String: ok = String(object, path, key, *static_cast<std::string*>(at)); break;
        case Kind::Ease: ok = EaseName(object, path, key, *static_cast<tween::Ease*>(at)); break;
        case Kind::Bool: ok = Bool(object, path, key, *static_cast<bool*>(at)); break;
        case Kind::Vec2: ok = Vec2(object, path, key, *static_cast<glm::vec2*>(at)); break;
        case Kind::Vec3: ok = Vec3(object, path, key, *static_cast<glm::vec3*>(at)); break;
        // The limit comes from f.max and applies on both sides of zero; f.min is not used for this
        // kind.
        case Kind::Vec3Within: ok = Vec3Within(object, path, key, f.max, *static_cast<glm::vec3*>(at)); break;
        case Kind::Color: ok = Color(object, path, key, *static_cast<glm::vec4*>(at)); break;
        }
        // Stops at the first bad field. Fields earlier in the table have been stored by then, so
        // the struct may be partly filled.
        if (!ok) return false;
    }
    return true;
}

bool SettingsReader::Section(const Json& file, std::string_view key, void* base, std::span<const Field> fields) {
    const Json* object = Object(file, "", key);
    // Unknown names are checked before values are read. If a file has "sped" for "speed", the
    // message names "sped" as unknown instead of calling "speed" missing, which points at the
    // actual typing error. The key doubles as the path because the section lies at the top level.
    return object && OnlyFields(*object, key, fields) && Fields(*object, key, base, fields);
}

// Does the work of OnlyKnown with the names taken from a field table, so no second list of names
// has to be kept in step.
bool SettingsReader::OnlyFields(const Json& object, std::string_view path, std::span<const Field> fields) {
    for (const auto& member : object.Members()) {
        const std::string_view key = member.first;
        if (std::none_of(fields.begin(), fields.end(), [key](const Field& f) { return key == f.key; }))
            return Fail(Join(path, key), "is not a known field");
    }
    return true;
}

} // namespace wg
