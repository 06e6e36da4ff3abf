/*
 * Reads the fog configuration strictly: unknown members are refused first, then each field is read
 * and checked, and the first failure ends the load with its path. Values go straight into the
 * output as they are read, so after a failure it may be partly filled and should not be used.
 * CaptureFrom goes the other way, from the scene's fog into a config.
 */
#include "game/presentation/FogSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/TextFormat.h"

namespace wg {
namespace {


// The list of accepted member names. A field added to FogConfig must be named here too, or a file
// that sets it is rejected.
constexpr std::array<std::string_view, 7> kConfigFields{"isEnabled", "mode",  "startDistance", "endDistance",
                                                        "density",   "color", "saveInEditor"};



using Field = SettingsReader::Field;
using Kind = Field::Kind;
using Config = FogSettings::FogConfig;
// The offsets are relative to FogConfig, so the table may only be applied to the address of one,
// as ReadConfig does.
constexpr Field kDistanceFields[] = {
    {"startDistance", Kind::NonNegative, offsetof(Config, startDistance)},
    {"endDistance", Kind::NonNegative, offsetof(Config, endDistance)},
    {"density", Kind::NonNegative, offsetof(Config, density)},
    {"color", Kind::Color, offsetof(Config, color)},
};

bool ReadConfig(const Json& object, std::string_view path, SettingsReader& reader, FogSettings::FogConfig& out) {
    // A misspelt member would otherwise be ignored while the value it meant to set reads as missing.
    for (const auto& [key, value] : object.Members())
        if (std::find(kConfigFields.begin(), kConfigFields.end(), key) == kConfigFields.end())
            return reader.Fail(SettingsReader::Join(path, key), "is not a known field");

    std::string modeName;
    if (!reader.Bool(object, path, "isEnabled", out.isEnabled) || !reader.String(object, path, "mode", modeName))
        return false;
    if (!FogModeFromName(modeName, out.mode))
        return reader.Fail(SettingsReader::Join(path, "mode"),
                           {"\"", modeName, "\" is not a fog mode (Linear, Exponential or ExponentialSquared)"});
    if (!reader.Fields(object, path, &out, kDistanceFields)) return false;
    // Equal distances pass. A start of 10 with an end of 5 fails, whatever the mode and even when
    // the fog is disabled.
    if (out.endDistance < out.startDistance)
        return reader.Fail(SettingsReader::Join(path, "endDistance"),
                           {"must not be less than startDistance (is ", TextFormat::Number(out.endDistance),
                            ", startDistance ", TextFormat::Number(out.startDistance), ")"});
    return reader.Bool(object, path, "saveInEditor", out.saveInEditor);
}

} // namespace

// The match is exact and case-sensitive, so "linear" is refused; on false, out keeps its value.
bool FogModeFromName(std::string_view name, FogMode& out) {
    if (name == "Linear") out = FogMode::Linear;
    else if (name == "Exponential") out = FogMode::Exponential;
    else if (name == "ExponentialSquared") out = FogMode::ExponentialSquared;
    else return false;
    return true;
}

// saveInEditor is left alone, as it belongs to the config and not to the scene's fog.
void FogSettings::FogConfig::CaptureFrom(const SceneFog& fog) {
    isEnabled = fog.enabled;
    mode = fog.mode;
    startDistance = fog.startDistance;
    endDistance = fog.endDistance;
    density = fog.density;
    color = fog.color;
}

bool FogSettings::Read(const Json& file, SettingsReader& reader, FogSettings& out) {
    // The empty path stands for the file as a whole, which has no field name to report.
    if (!file.IsObject()) return reader.Fail("", {"must be an object, not ", SettingsReader::KindName(file)});
    for (const auto& [key, value] : file.Members())
        if (key != "gameFog") return reader.Fail(key, "is not a known field");
    const Json* gameFog = reader.Object(file, "", "gameFog");
    return gameFog && ReadConfig(*gameFog, "gameFog", reader, out.gameFog);
}

} // namespace wg
