#pragma once
// What the interface draws with: the font baked into its distance atlas and the packed sprite
// atlas. Loaded once at start-up from settings/UiAssets.json:
//
//   { "font": { "file": "fonts/Quicksand-Bold.ttf", "bakeSize": 48, "padding": 6,
//               "extraCharacters": "" },
//     "atlas": "ui/atlas.json" }
//
// The font is read from the content folder; the atlas from the packed content the build makes
// (its index names its picture). Any fault stops start-up with one line naming the file and field.
#include <string>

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

bool LoadUiAssets(const ResourceStore& content, const ResourceStore& packed, UiAssets& out, std::string& error);

} // namespace wg::ui
