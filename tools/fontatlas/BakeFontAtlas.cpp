// Build-time baker of the interface's font: bakes the TrueType file its bake list names into a
// distance-field atlas (FontAtlas::Bake) and writes the atlas as a grey PNG beside its index, so
// the game only decodes a small picture at start-up.
//
//   wobblegrid-fontatlas CONTENT_FOLDER BAKE_LIST OUT_FOLDER
//
// BAKE_LIST is relative to CONTENT_FOLDER (engine/ui/UiAssets.h has its format); the files go to
// OUT_FOLDER/ui/font.json and font.png. Any fault gives one line naming the file and the field,
// and exit status 1.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/Resources.h"
#include "engine/ui/UiAssets.h"
#include "tools/common/EncodePng.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: wobblegrid-fontatlas CONTENT_FOLDER BAKE_LIST OUT_FOLDER\n";
        return 1;
    }
    const wg::FolderResourceStore content(argv[1]);
    const fs::path outDir = fs::path(argv[3]) / "ui";
    wg::ui::FontAtlas atlas;
    std::string error;
    if (!wg::ui::BakeFontFromList(content, argv[2], atlas, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::string png = wg::tools::EncodePng(atlas.Pixels(), atlas.Width(), atlas.Height(), 1);
    if (png.empty()) {
        std::cerr << "could not encode the font atlas\n";
        return 1;
    }
    fs::create_directories(outDir);
    std::ofstream(outDir / "font.png", std::ios::binary) << png;
    std::ofstream(outDir / "font.json", std::ios::binary) << atlas.IndexJson("font.png");
    std::cout << "font atlas: " << atlas.GlyphCount() << " glyphs, " << atlas.Width() << " x " << atlas.Height() << ", "
              << png.size() << " bytes\n";
    return 0;
}
