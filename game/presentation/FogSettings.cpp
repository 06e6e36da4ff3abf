#include "game/presentation/FogSettings.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/TextFormat.h"

namespace wg {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 7> kConfigFields{"isEnabled", "mode",  "startDistance", "endDistance",
                                                        "density",   "color", "saveInEditor"};

bool Bool(SettingsReader& reader, const Json& object, std::string_view path, std::string_view key, bool& out) {
    const Json* value = reader.Member(object, path, key);
    if (!value) return false;
    if (!value->is_boolean())
        return reader.Fail(SettingsReader::Join(path, key),
                           "must be true or false, not " + std::string(SettingsReader::KindName(*value)));
    out = value->get<bool>();
    return true;
}

bool Color(SettingsReader& reader, const Json& object, std::string_view path, std::string_view key, glm::vec4& out) {
    const Json* list = reader.Array(object, path, key);
    if (!list) return false;
    const std::string field = SettingsReader::Join(path, key);
    if (list->size() != 4) return reader.Fail(field, "must be a list of four numbers [r, g, b, a]");
    for (std::size_t i = 0; i < 4; ++i) {
        float& c = out[static_cast<glm::length_t>(i)];
        if (!reader.FloatValue((*list)[i], SettingsReader::Index(field, i), c)) return false;
        if (c < 0.0f || c > 1.0f)
            return reader.Fail(SettingsReader::Index(field, i), "must be between 0 and 1 (is " + TextFormat::Number(c) + ")");
    }
    return true;
}

bool ReadConfig(const Json& object, std::string_view path, SettingsReader& reader, FogSettings::FogConfig& out) {
    // A misspelt member would otherwise be ignored while the value it meant to set reads as missing.
    for (const auto& [key, value] : object.items())
        if (std::find(kConfigFields.begin(), kConfigFields.end(), key) == kConfigFields.end())
            return reader.Fail(SettingsReader::Join(path, key), "is not a known field");

    std::string modeName;
    if (!Bool(reader, object, path, "isEnabled", out.isEnabled) || !reader.String(object, path, "mode", modeName))
        return false;
    if (!FogModeFromName(modeName, out.mode))
        return reader.Fail(SettingsReader::Join(path, "mode"),
                           "\"" + modeName + "\" is not a fog mode (Linear, Exponential or ExponentialSquared)");
    if (!reader.NonNegative(object, path, "startDistance", out.startDistance) ||
        !reader.NonNegative(object, path, "endDistance", out.endDistance) ||
        !reader.NonNegative(object, path, "density", out.density) || !Color(reader, object, path, "color", out.color))
        return false;
    if (out.endDistance < out.startDistance)
        return reader.Fail(SettingsReader::Join(path, "endDistance"),
                           "must not be less than startDistance (is " + TextFormat::Number(out.endDistance) +
                               ", startDistance " + TextFormat::Number(out.startDistance) + ")");
    return Bool(reader, object, path, "saveInEditor", out.saveInEditor);
}

} // namespace

bool FogModeFromName(std::string_view name, FogMode& out) {
    if (name == "Linear") out = FogMode::Linear;
    else if (name == "Exponential") out = FogMode::Exponential;
    else if (name == "ExponentialSquared") out = FogMode::ExponentialSquared;
    else return false;
    return true;
}

void FogSettings::FogConfig::CaptureFrom(const SceneFog& fog) {
    isEnabled = fog.enabled;
    mode = fog.mode;
    startDistance = fog.startDistance;
    endDistance = fog.endDistance;
    density = fog.density;
    color = fog.color;
}

bool FogSettings::Read(const nlohmann::json& file, SettingsReader& reader, FogSettings& out) {
    if (!file.is_object()) return reader.Fail("", "must be an object, not " + std::string(SettingsReader::KindName(file)));
    for (const auto& [key, value] : file.items())
        if (key != "gameFog") return reader.Fail(key, "is not a known field");
    const Json* gameFog = reader.Object(file, "", "gameFog");
    return gameFog && ReadConfig(*gameFog, "gameFog", reader, out.gameFog);
}

} // namespace wg
