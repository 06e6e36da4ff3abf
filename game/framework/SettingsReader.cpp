#include "game/framework/SettingsReader.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "engine/core/TextFormat.h"

namespace wg {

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

std::string SettingsReader::Join(std::string_view path, std::string_view key) {
    std::string out(path);
    if (!out.empty()) out += '.';
    out += key;
    return out;
}

std::string SettingsReader::Index(std::string_view path, std::size_t index) {
    return std::string(path) + "[" + TextFormat::Unsigned(index) + "]";
}

std::string_view SettingsReader::KindName(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unknown value";
    }
}

const nlohmann::json* SettingsReader::Member(const nlohmann::json& object, std::string_view path, std::string_view key) {
    if (_failed) return nullptr;
    if (!object.is_object()) {
        Fail(path, std::string("must be an object, not ") + std::string(KindName(object)));
        return nullptr;
    }
    const auto it = object.find(std::string(key));
    if (it == object.end()) {
        Fail(Join(path, key), "is missing");
        return nullptr;
    }
    return &*it;
}

const nlohmann::json* SettingsReader::Object(const nlohmann::json& object, std::string_view path, std::string_view key) {
    const nlohmann::json* value = Member(object, path, key);
    if (!value) return nullptr;
    if (!value->is_object()) {
        Fail(Join(path, key), std::string("must be an object, not ") + std::string(KindName(*value)));
        return nullptr;
    }
    return value;
}

const nlohmann::json* SettingsReader::Array(const nlohmann::json& object, std::string_view path, std::string_view key) {
    const nlohmann::json* value = Member(object, path, key);
    if (!value) return nullptr;
    if (!value->is_array()) {
        Fail(Join(path, key), std::string("must be a list, not ") + std::string(KindName(*value)));
        return nullptr;
    }
    return value;
}

bool SettingsReader::FloatValue(const nlohmann::json& value, std::string_view field, float& out) {
    if (_failed) return false;
    if (!value.is_number()) return Fail(field, std::string("must be a number, not ") + std::string(KindName(value)));
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return Fail(field, "is out of range");
    out = static_cast<float>(d);
    return true;
}

bool SettingsReader::StringValue(const nlohmann::json& value, std::string_view field, std::string& out) {
    if (_failed) return false;
    if (!value.is_string()) return Fail(field, std::string("must be a text, not ") + std::string(KindName(value)));
    out = value.get<std::string>();
    return true;
}

bool SettingsReader::Float(const nlohmann::json& object, std::string_view path, std::string_view key, float& out) {
    const nlohmann::json* value = Member(object, path, key);
    return value && FloatValue(*value, Join(path, key), out);
}

bool SettingsReader::NonNegative(const nlohmann::json& object, std::string_view path, std::string_view key, float& out) {
    float v = 0.0f;
    if (!Float(object, path, key, v)) return false;
    if (v < 0.0f) return Fail(Join(path, key), "must not be negative (is " + TextFormat::Number(v) + ")");
    out = v;
    return true;
}

bool SettingsReader::Positive(const nlohmann::json& object, std::string_view path, std::string_view key, float& out) {
    float v = 0.0f;
    if (!Float(object, path, key, v)) return false;
    if (!(v > 0.0f)) return Fail(Join(path, key), "must be greater than 0 (is " + TextFormat::Number(v) + ")");
    out = v;
    return true;
}

bool SettingsReader::Range(const nlohmann::json& object, std::string_view path, std::string_view key, float min,
                           float max, float& out, bool minExcluded) {
    float v = 0.0f;
    if (!Float(object, path, key, v)) return false;
    if (v < min || v > max || (minExcluded && v == min))
        return Fail(Join(path, key), std::string(minExcluded ? "must be greater than " : "must be from ") +
                                         TextFormat::Number(min) + (minExcluded ? " and at most " : " to ") +
                                         TextFormat::Number(max) + " (is " + TextFormat::Number(v) + ")");
    out = v;
    return true;
}

bool SettingsReader::Int(const nlohmann::json& object, std::string_view path, std::string_view key, int& out) {
    const nlohmann::json* value = Member(object, path, key);
    if (!value) return false;
    const std::string field = Join(path, key);
    if (!value->is_number_integer())
        return Fail(field, value->is_number() ? std::string("must be a whole number")
                                              : std::string("must be a whole number, not ") + std::string(KindName(*value)));
    const auto v = value->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return Fail(field, "is out of range");
    out = static_cast<int>(v);
    return true;
}

bool SettingsReader::String(const nlohmann::json& object, std::string_view path, std::string_view key, std::string& out) {
    const nlohmann::json* value = Member(object, path, key);
    return value && StringValue(*value, Join(path, key), out);
}

bool SettingsReader::EaseName(const nlohmann::json& object, std::string_view path, std::string_view key, tween::Ease& out) {
    std::string name;
    if (!String(object, path, key, name)) return false;
    const std::optional<tween::Ease> ease = tween::ParseEase(name);
    if (!ease) return Fail(Join(path, key), "\"" + name + "\" is not an easing curve (for example \"OutQuad\")");
    out = *ease;
    return true;
}

bool SettingsReader::Bool(const nlohmann::json& object, std::string_view path, std::string_view key, bool& out) {
    const nlohmann::json* value = Member(object, path, key);
    if (!value) return false;
    if (!value->is_boolean()) return Fail(Join(path, key), "must be true or false, not " + std::string(KindName(*value)));
    out = value->get<bool>();
    return true;
}

namespace {
template <int N>
bool Numbers(SettingsReader& reader, const nlohmann::json& object, std::string_view path, std::string_view key,
             glm::vec<N, float>& out, const char* shape) {
    const nlohmann::json* list = reader.Array(object, path, key);
    if (!list) return false;
    const std::string field = SettingsReader::Join(path, key);
    if (list->size() != static_cast<std::size_t>(N)) return reader.Fail(field, std::string("must be a list ") + shape);
    for (int i = 0; i < N; ++i)
        if (!reader.FloatValue((*list)[static_cast<std::size_t>(i)], SettingsReader::Index(field, static_cast<std::size_t>(i)),
                               out[i]))
            return false;
    return true;
}
} // namespace

bool SettingsReader::Vec2(const nlohmann::json& object, std::string_view path, std::string_view key, glm::vec2& out) {
    return Numbers<2>(*this, object, path, key, out, "of two numbers [x, y]");
}

bool SettingsReader::Vec3(const nlohmann::json& object, std::string_view path, std::string_view key, glm::vec3& out) {
    return Numbers<3>(*this, object, path, key, out, "of three numbers [x, y, z]");
}

bool SettingsReader::Vec3Within(const nlohmann::json& object, std::string_view path, std::string_view key, float limit,
                                glm::vec3& out) {
    glm::vec3 v{};
    if (!Vec3(object, path, key, v)) return false;
    for (int i = 0; i < 3; ++i)
        if (v[i] < -limit || v[i] > limit)
            return Fail(Index(Join(path, key), static_cast<std::size_t>(i)),
                        "must be from " + TextFormat::Number(-limit) + " to " + TextFormat::Number(limit) + " (is " +
                            TextFormat::Number(v[i]) + ")");
    out = v;
    return true;
}

bool SettingsReader::Color(const nlohmann::json& object, std::string_view path, std::string_view key, glm::vec4& out) {
    if (!Numbers<4>(*this, object, path, key, out, "of four numbers [r, g, b, a]")) return false;
    for (int i = 0; i < 4; ++i)
        if (out[i] < 0.0f || out[i] > 1.0f)
            return Fail(Index(Join(path, key), static_cast<std::size_t>(i)),
                        "must be between 0 and 1 (is " + TextFormat::Number(out[i]) + ")");
    return true;
}

bool SettingsReader::OnlyKnown(const nlohmann::json& object, std::string_view path,
                               std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) return Fail(Join(path, key), "is not a known field");
    return true;
}

} // namespace wg
