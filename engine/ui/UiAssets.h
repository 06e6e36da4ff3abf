#pragma once
// What the interface draws with: the font's distance atlas and the sprite atlas, both baked at
// build time into the packed content (tools/fontatlas, tools/uiatlas). Loaded once at start-up
// as settings/UiAssets.json names them:
//
//   { "font": "ui/font.json", "atlas": "ui/atlas.json" }
//
// Each is an index in the packed content that names its picture beside it; the pictures' pixels
// come from the platform's ImageSource. Any fault stops start-up with one line naming the file
// and field.
//
// The font's bake list (content/fonts/FontBake.json, read by the bake only):
//
//   { "file": "fonts/Quicksand-Bold.ttf", "bakeSize": 48, "padding": 6, "extraCharacters": "" }
#include <string>
#include <string_view>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/SpriteAtlas.h"

namespace wg {
class ResourceStore;
}

namespace wg::ui {

struct UiAssets {
    FontAtlas font;
    SpriteAtlas sprites;
};

constexpr const char* kUiAssetsSettingsPath = "settings/UiAssets.json";
constexpr const char* kFontBakeListPath = "fonts/FontBake.json";

bool LoadUiAssets(const ResourceStore& content, const ResourceStore& packed, const ImageSource& pictures, UiAssets& out,
                  std::string& error);

// Bakes the font the bake list `listPath` of `content` names (the build's font tool). False with
// one line naming the file and the field.
bool BakeFontFromList(const ResourceStore& content, std::string_view listPath, FontAtlas& out, std::string& error);

} // namespace wg::ui
