#include "engine/ui/UiAssets.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/ui/RichText.h"

namespace wg::ui {

bool LoadUiAssets(const ResourceStore& content, const ResourceStore& packed, UiAssets& out, std::string& error) {
    const std::string settingsName = content.Describe(kUiAssetsSettingsPath);
    auto field = [&](const std::string& f, const std::string& reason) {
        error = settingsName + ": field \"" + f + "\": " + reason;
        return false;
    };
    std::string text;
    if (!content.ReadText(kUiAssetsSettingsPath, text, error)) return false;
    JsonParseError bad;
    std::optional<nlohmann::json> parsed = ParseJson(text, &bad);
    if (!parsed) {
        error = settingsName + ": not valid JSON (" + bad.message + ")";
        return false;
    }
    nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = settingsName + ": must be an object";
        return false;
    }
    for (const auto& [key, value] : j.items())
        if (key != "font" && key != "atlas") return field(key, "unknown field");
    if (!j.contains("font") || !j["font"].is_object()) return field("font", "must be an object");
    const auto& f = j["font"];
    for (const auto& [key, value] : f.items())
        if (key != "file" && key != "bakeSize" && key != "padding" && key != "extraCharacters")
            return field("font." + key, "unknown field");
    if (!f.contains("file") || !f["file"].is_string()) return field("font.file", "must be a path to a TrueType file");
    FontBakeOptions options;
    if (!f.contains("bakeSize") || !f["bakeSize"].is_number() || f["bakeSize"].get<double>() < 8.0 ||
        f["bakeSize"].get<double>() > 256.0)
        return field("font.bakeSize", "must be a number from 8 to 256");
    options.bakeSize = f["bakeSize"].get<float>();
    if (!f.contains("padding") || !f["padding"].is_number_integer() || f["padding"].get<int>() < 1 || f["padding"].get<int>() > 32)
        return field("font.padding", "must be a whole number from 1 to 32");
    options.padding = f["padding"].get<int>();
    if (!f.contains("extraCharacters") || !f["extraCharacters"].is_string())
        return field("font.extraCharacters", "must be a text (empty for printable ASCII only)");
    const std::string extra = f["extraCharacters"].get<std::string>();
    for (size_t i = 0; i < extra.size();) options.extraCharacters.push_back(NextCodePoint(extra, i));
    if (!j.contains("atlas") || !j["atlas"].is_string()) return field("atlas", "must be the path of the atlas index");

    const std::string fontPath = f["file"].get<std::string>();
    std::string ttf, reason;
    if (!content.ReadText(fontPath, ttf, reason)) return field("font.file", reason);
    if (!out.font.Bake(ttf, options, reason)) return field("font.file", content.Describe(fontPath) + ": " + reason);
    if (!out.sprites.Load(packed, j["atlas"].get<std::string>(), reason)) return field("atlas", reason);
    return true;
}

} // namespace wg::ui
