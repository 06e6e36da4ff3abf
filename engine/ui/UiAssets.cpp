#include "engine/ui/UiAssets.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/ui/RichText.h"

namespace wg::ui {
namespace {

// The object in `path` of `store`, or false with one line.
bool ReadObject(const ResourceStore& store, std::string_view path, nlohmann::json& j, std::string& error) {
    std::string text;
    if (!store.ReadText(path, text, error)) return false;
    std::optional<nlohmann::json> parsed = ParseJson(text);
    if (!parsed) {
        error = store.Describe(path) + ": not valid JSON";
        return false;
    }
    j = std::move(*parsed);
    if (!j.is_object()) {
        error = store.Describe(path) + ": must be an object";
        return false;
    }
    return true;
}

} // namespace

bool LoadUiAssets(const ResourceStore& content, const ResourceStore& packed, const ImageSource& pictures, UiAssets& out,
                  std::string& error) {
    const std::string settingsName = content.Describe(kUiAssetsSettingsPath);
    auto field = [&](const std::string& f, const std::string& reason) {
        error = settingsName + ": field \"" + f + "\": " + reason;
        return false;
    };
    nlohmann::json j;
    if (!ReadObject(content, kUiAssetsSettingsPath, j, error)) return false;
    for (const auto& [key, value] : j.items())
        if (key != "font" && key != "atlas") return field(key, "unknown field");
    if (!j.contains("font") || !j["font"].is_string()) return field("font", "must be the path of the font atlas index");
    if (!j.contains("atlas") || !j["atlas"].is_string()) return field("atlas", "must be the path of the atlas index");
    std::string reason;
    if (!out.font.Load(packed, j["font"].get<std::string>(), pictures, reason)) return field("font", reason);
    if (!out.sprites.Load(packed, j["atlas"].get<std::string>(), pictures, reason)) return field("atlas", reason);
    return true;
}

bool BakeFontFromList(const ResourceStore& content, std::string_view listPath, FontAtlas& out, std::string& error) {
    const std::string listName = content.Describe(listPath);
    auto field = [&](const std::string& f, const std::string& reason) {
        error = listName + ": field \"" + f + "\": " + reason;
        return false;
    };
    nlohmann::json f;
    if (!ReadObject(content, listPath, f, error)) return false;
    for (const auto& [key, value] : f.items())
        if (key != "file" && key != "bakeSize" && key != "padding" && key != "extraCharacters") return field(key, "unknown field");
    if (!f.contains("file") || !f["file"].is_string()) return field("file", "must be a path to a TrueType file");
    FontBakeOptions options;
    if (!f.contains("bakeSize") || !f["bakeSize"].is_number() || f["bakeSize"].get<double>() < 8.0 ||
        f["bakeSize"].get<double>() > 256.0)
        return field("bakeSize", "must be a number from 8 to 256");
    options.bakeSize = f["bakeSize"].get<float>();
    if (!f.contains("padding") || !f["padding"].is_number_integer() || f["padding"].get<int>() < 1 || f["padding"].get<int>() > 32)
        return field("padding", "must be a whole number from 1 to 32");
    options.padding = f["padding"].get<int>();
    if (!f.contains("extraCharacters") || !f["extraCharacters"].is_string())
        return field("extraCharacters", "must be a text (empty for printable ASCII only)");
    const std::string extra = f["extraCharacters"].get<std::string>();
    for (size_t i = 0; i < extra.size();) options.extraCharacters.push_back(NextCodePoint(extra, i));
    const std::string fontPath = f["file"].get<std::string>();
    std::string ttf, reason;
    if (!content.ReadText(fontPath, ttf, reason)) return field("file", reason);
    if (!out.Bake(ttf, options, reason)) return field("file", content.Describe(fontPath) + ": " + reason);
    return true;
}

} // namespace wg::ui
