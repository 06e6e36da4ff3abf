/*
 * Turns two small JSON files into loaded atlases or a baked font, checking them strictly. Both
 * public functions go the same way: ReadObject fetches and parses the text, unknown keys are
 * refused, the fields are checked, and only then does the loading or baking start. The first fault
 * ends the call with false and one line in error that names the file and, once the object is
 * parsed, the field.
 */
#include "engine/ui/UiAssets.h"

#include "engine/core/Json.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/ui/RichText.h"

namespace wg::ui {
namespace {

// The object in `path` of `store`, or false with one line.
bool ReadObject(const ResourceStore& store, std::string_view path, Json& j, std::string& error) {
    std::string text;
    if (!store.ReadText(path, text, error)) return false;
    std::optional<Json> parsed = ParseJson(text);
    if (!parsed) {
        error = store.Describe(path) + ": not valid JSON";
        return false;
    }
    j = std::move(*parsed);
    if (!j.IsObject()) {
        error = store.Describe(path) + ": must be an object";
        return false;
    }
    return true;
}

} // namespace

bool LoadUiAssets(const ResourceStore& content, const ResourceStore& packed, const ImageSource& pictures, UiAssets& out,
                  std::string& error) {
    const std::string settingsName = content.Describe(kUiAssetsSettingsPath);
    // Returns false every time, so a check can set the error and leave in one statement.
    auto field = [&](const std::string& f, const std::string& reason) {
        error = settingsName + ": field \"" + f + "\": " + reason;
        return false;
    };
    Json j;
    if (!ReadObject(content, kUiAssetsSettingsPath, j, error)) return false;
    // Runs before the required fields are checked, so a misspelt key is reported by its own name
    // and not as a missing field.
    for (const auto& [key, value] : j.Members())
        if (key != "font" && key != "atlas") return field(key, "unknown field");
    // Contains is asked first, so the lookup by key happens only for a field that is there.
    if (!j.Contains("font") || !j["font"].IsText()) return field("font", "must be the path of the font atlas index");
    if (!j.Contains("atlas") || !j["atlas"].IsText()) return field("atlas", "must be the path of the atlas index");
    std::string reason;
    // The settings came from content, but the paths in them are looked up in packed. The font
    // loads first, so when the atlas fails, out.font is already filled; use out only after true.
    if (!out.font.Load(packed, j["font"].Text(), pictures, reason)) return field("font", reason);
    if (!out.sprites.Load(packed, j["atlas"].Text(), pictures, reason)) return field("atlas", reason);
    return true;
}

bool BakeFontFromList(const ResourceStore& content, std::string_view listPath, FontAtlas& out, std::string& error) {
    const std::string listName = content.Describe(listPath);
    auto field = [&](const std::string& f, const std::string& reason) {
        error = listName + ": field \"" + f + "\": " + reason;
        return false;
    };
    Json f;
    if (!ReadObject(content, listPath, f, error)) return false;
    for (const auto& [key, value] : f.Members())
        if (key != "file" && key != "bakeSize" && key != "padding" && key != "extraCharacters") return field(key, "unknown field");
    if (!f.Contains("file") || !f["file"].IsText()) return field("file", "must be a path to a TrueType file");
    FontBakeOptions options;
    // Both ends are allowed: 8 and 256 pass, 7.9 does not.
    if (!f.Contains("bakeSize") || !f["bakeSize"].IsNumber() || f["bakeSize"].Number() < 8.0 ||
        f["bakeSize"].Number() > 256.0)
        return field("bakeSize", "must be a number from 8 to 256");
    options.bakeSize = static_cast<float>(f["bakeSize"].Number());
    if (!f.Contains("padding") || !f["padding"].IsInteger() || f["padding"].Int() < 1 || f["padding"].Int() > 32)
        return field("padding", "must be a whole number from 1 to 32");
    options.padding = static_cast<int>(f["padding"].Int());
    if (!f.Contains("extraCharacters") || !f["extraCharacters"].IsText())
        return field("extraCharacters", "must be a text (empty for printable ASCII only)");
    const std::string extra = f["extraCharacters"].Text();
    // The loop has no step of its own: it relies on NextCodePoint to move i past the bytes it
    // read, so a character of several bytes adds one entry.
    for (size_t i = 0; i < extra.size();) options.extraCharacters.push_back(NextCodePoint(extra, i));
    const std::string fontPath = f["file"].Text();
    std::string ttf, reason;
    if (!content.ReadText(fontPath, ttf, reason)) return field("file", reason);
    // The message names two files: the bake list with its field, then the font file the reason is
    // about.
    if (!out.Bake(ttf, options, reason)) return field("file", content.Describe(fontPath) + ": " + reason);
    return true;
}

} // namespace wg::ui
