// Build-time packer of the interface's pictures: rasterises each SVG of the sprite list with
// rsvg-convert at its listed size, packs them into one atlas (stb_rect_pack), quantises it to a
// palette with pngquant when the list asks, and writes the atlas picture and its index (the
// format SpriteAtlas reads). It also writes the web page's atlas, for the browser to draw into the
// same sheet (web/index.html): one SVG document holding every sprite's source at its rect, the
// rects, and `edge`, how many pixels of each sprite's edge are repeated around it:
//   { "width": 1024, "height": 300, "edge": 1, "sprites": [ ["coin", x, y, w, h], ... ],
//     "svg": "<svg ...><svg x=... y=... width=... height=...>...</svg>...</svg>" }
//
//   wobblegrid-uiatlas SPRITES.json SVG_FOLDER OUT_FOLDER
//
// Sprite list: { "padding": 2, "maxSide": 1024, "colorStep": 4, "paletteColors": 256,
//                "sprites": [ { "name": "coin", "file": "coin.svg", "size": [96, 96],
//                               "border": [0, 0, 0, 0] } ] }
// Any fault gives one line naming the file and the field, and exit status 1.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"

#include "engine/ui/PngImageSource.h"
#include "engine/ui/StbTrueType.h"
#include "tools/common/EncodePng.h"


namespace fs = std::filesystem;
using wg::Json;

namespace {

struct Entry {
    std::string name;
    std::string file;
    int w = 0, h = 0;
    int border[4] = {0, 0, 0, 0};
    std::vector<uint8_t> rgba;
    std::string svg; // the source
};

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream b;
    b << in.rdbuf();
    out = b.str();
    return true;
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The SVG source as one element of the web page's atlas document: placed at its rect and
// stretched to fill it as rsvg-convert does, its ids made the sprite's own (several sources name
// a gradient "body"), without comments, whitespace between elements or runs of it. Empty when
// the root element already sets its own place or size.
std::string SvgInAtlas(const std::string& svg, const std::string& name, int x, int y, int w, int h) {
    std::string out;
    for (size_t i = 0; i < svg.size();) {
        const size_t next = svg.find_first_not_of(" \t\r\n", i);
        if (next == std::string::npos) break;
        if (next != i && (out.empty() || out.back() == '>') && svg[next] == '<') {
            i = next;
        } else if (next != i) {
            out += ' ';
            i = next;
        } else if (svg.compare(i, 4, "<!--") == 0) {
            const size_t end = svg.find("-->", i);
            i = end == std::string::npos ? svg.size() : end + 3;
        } else {
            out += svg[i++];
        }
    }
    const size_t root = out.find("<svg");
    const size_t rootEnd = out.find('>', root);
    if (root == std::string::npos || rootEnd == std::string::npos) return "";
    const std::string tag = out.substr(root, rootEnd - root);
    for (const char* attribute : {" x=", " y=", " width=", " height=", " preserveAspectRatio="})
        if (tag.find(attribute) != std::string::npos) return "";
    out = out.substr(root);
    ReplaceAll(out, " xmlns=\"http://www.w3.org/2000/svg\"", ""); // the atlas document's root says it once
    std::vector<std::string> ids;
    for (size_t at = out.find(" id=\""); at != std::string::npos; at = out.find(" id=\"", at + 1)) {
        const size_t end = out.find('"', at + 5);
        if (end == std::string::npos) return "";
        ids.push_back(out.substr(at + 5, end - at - 5));
    }
    for (const std::string& id : ids) {
        const std::string own = name + "-" + id;
        ReplaceAll(out, " id=\"" + id + "\"", " id=\"" + own + "\"");
        ReplaceAll(out, "url(#" + id + ")", "url(#" + own + ")");
        ReplaceAll(out, "\"#" + id + "\"", "\"#" + own + "\"");
    }
    out.insert(4, " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                      std::to_string(h) + "\" preserveAspectRatio=\"none\"");
    return out;
}

int Fail(const std::string& line) {
    std::cerr << line << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: wobblegrid-uiatlas SPRITES.json SVG_FOLDER OUT_FOLDER");
    const fs::path listPath = argv[1], svgDir = argv[2], outDir = argv[3];
    const std::string listName = listPath.string();
    std::string text;
    if (!ReadFile(listPath, text)) return Fail(listName + ": cannot be read");
    wg::JsonParseError bad;
    const std::optional<Json> parsed = wg::ParseJson(text, &bad);
    if (!parsed) return Fail(listName + ": not valid JSON (" + bad.Message() + ")");
    const Json& list = *parsed;
    auto field = [&](const std::string& f, const std::string& reason) {
        return Fail(listName + ": field \"" + f + "\": " + reason);
    };
    if (!list.IsObject() || !list.Contains("padding") || !list["padding"].IsInteger() || static_cast<int>(list["padding"].Int()) < 0)
        return field("padding", "must be a whole number >= 0");
    if (!list.Contains("maxSide") || !list["maxSide"].IsInteger() || static_cast<int>(list["maxSide"].Int()) < 16)
        return field("maxSide", "must be a whole number >= 16");
    if (!list.Contains("sprites") || !list["sprites"].IsArray() || list["sprites"].Empty())
        return field("sprites", "must be a list of at least one sprite");
    if (!list.Contains("colorStep") || !list["colorStep"].IsInteger() || static_cast<int>(list["colorStep"].Int()) < 1 ||
        static_cast<int>(list["colorStep"].Int()) > 32)
        return field("colorStep", "must be a whole number from 1 to 32");
    if (list.Contains("paletteColors") && (!list["paletteColors"].IsInteger() || static_cast<int>(list["paletteColors"].Int()) < 2 ||
                                           static_cast<int>(list["paletteColors"].Int()) > 256))
        return field("paletteColors", "must be a whole number from 2 to 256");
    const int paletteColors = list.Contains("paletteColors") ? static_cast<int>(list["paletteColors"].Int()) : 0;
    const int step = static_cast<int>(list["colorStep"].Int());
    const int padding = static_cast<int>(list["padding"].Int());
    const int maxSide = static_cast<int>(list["maxSide"].Int());

    fs::create_directories(outDir / "ui");
    const fs::path scratch = outDir / "ui" / "svg-png";
    fs::create_directories(scratch);
    std::vector<Entry> entries;
    for (size_t i = 0; i < list["sprites"].Size(); ++i) {
        const auto& s = list["sprites"][i];
        const std::string at = "sprites[" + std::to_string(i) + "]";
        Entry e;
        if (!s.Contains("name") || !s["name"].IsText() || s["name"].Text().empty())
            return field(at + ".name", "must be a name");
        e.name = s["name"].Text();
        for (const Entry& other : entries)
            if (other.name == e.name) return field(at + ".name", "\"" + e.name + "\" is listed twice");
        if (!s.Contains("file") || !s["file"].IsText()) return field(at + ".file", "must be an SVG file name");
        e.file = s["file"].Text();
        if (!s.Contains("size") || !s["size"].IsArray() || s["size"].Size() != 2 || !s["size"][0].IsInteger() ||
            !s["size"][1].IsInteger())
            return field(at + ".size", "must be [width, height] in pixels");
        e.w = static_cast<int>(s["size"][0].Int());
        e.h = static_cast<int>(s["size"][1].Int());
        if (e.w < 1 || e.h < 1 || e.w > maxSide || e.h > maxSide) return field(at + ".size", "must lie from 1 to maxSide");
        if (s.Contains("border")) {
            if (!s["border"].IsArray() || s["border"].Size() != 4) return field(at + ".border", "must be [left, bottom, right, top]");
            for (size_t k = 0; k < 4; ++k) {
                if (!s["border"][k].IsInteger() || static_cast<int>(s["border"][k].Int()) < 0)
                    return field(at + ".border", "must be whole numbers >= 0");
                e.border[k] = static_cast<int>(s["border"][k].Int());
            }
            if (e.border[0] + e.border[2] > e.w || e.border[1] + e.border[3] > e.h)
                return field(at + ".border", "must fit inside the sprite");
        }
        const fs::path svg = svgDir / e.file;
        if (!fs::is_regular_file(svg)) return field(at + ".file", svg.string() + " not found");
        const fs::path png = scratch / (e.name + ".png");
        const std::string command = "rsvg-convert -f png -w " + std::to_string(e.w) + " -h " + std::to_string(e.h) + " -o " +
                                    Quote(png.string()) + " " + Quote(svg.string());
        if (std::system(command.c_str()) != 0) return field(at + ".file", svg.string() + " could not be rasterised");
        std::string bytes, reason;
        int w = 0, h = 0;
        if (!ReadFile(png, bytes) || !wg::ui::DecodePng(bytes, e.rgba, w, h, reason) || w != e.w || h != e.h)
            return field(at + ".file", svg.string() + " gave no picture of the listed size");
        if (!ReadFile(svg, e.svg) || SvgInAtlas(e.svg, e.name, 0, 0, e.w, e.h).empty())
            return field(at + ".file", svg.string() + " must be an SVG whose root element sets no place or size of its own");
        entries.push_back(std::move(e));
    }

    std::vector<stbrp_rect> rects;
    for (size_t k = 0; k < entries.size(); ++k)
        rects.push_back({static_cast<int>(k), entries[k].w + 2 * padding, entries[k].h + 2 * padding, 0, 0, 0});
    // The smallest sheet that holds them all, of any width: a texture need not be a power of two
    // in GL ES 3, and every empty row is decoded and uploaded at start-up.
    auto fits = [&](int sw, int sh) {
        std::vector<stbrp_node> nodes(static_cast<size_t>(sw));
        stbrp_context ctx;
        stbrp_init_target(&ctx, sw, sh, nodes.data(), sw);
        return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
    };
    int w = 0, h = 0;
    for (int sw = 64; sw <= maxSide; sw += 16) {
        if (!fits(sw, maxSide)) continue;
        int lo = 1, hi = maxSide; // the smallest height that fits at this width
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (fits(sw, mid)) hi = mid;
            else lo = mid + 1;
        }
        const int sh = (lo + 3) / 4 * 4;
        if (w == 0 || sw * sh < w * h || (sw * sh == w * h && std::abs(sw - sh) < std::abs(w - h))) {
            w = sw;
            h = sh;
        }
    }
    if (w == 0) return field("maxSide", "the sprites do not fit a " + std::to_string(maxSide) + " pixel atlas");
    fits(w, h); // leaves the rectangles where this sheet puts them

    std::vector<uint8_t> atlas(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    Json index, web;
    web["width"] = w;
    web["height"] = h;
    web["edge"] = std::min(padding, 1);
    web["sprites"] = Json::MakeArray();
    std::string webSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                         std::to_string(h) + "\">";
    index["image"] = "atlas.png";
    index["width"] = w;
    index["height"] = h;
    index["sprites"] = Json::MakeObject();
    for (const stbrp_rect& r : rects) {
        const Entry& e = entries[static_cast<size_t>(r.id)];
        const int x0 = r.x + padding, y0 = r.y + padding;
        // Each edge is repeated into the padding, so filtering at a sprite's border reads its own
        // pixels, never a neighbour's.
        for (int y = -std::min(padding, 1); y < e.h + std::min(padding, 1); ++y)
            for (int x = -std::min(padding, 1); x < e.w + std::min(padding, 1); ++x) {
                const int sx = std::clamp(x, 0, e.w - 1), sy = std::clamp(y, 0, e.h - 1);
                const size_t src = (static_cast<size_t>(sy) * static_cast<size_t>(e.w) + static_cast<size_t>(sx)) * 4;
                const size_t dst = (static_cast<size_t>(y0 + y) * static_cast<size_t>(w) + static_cast<size_t>(x0 + x)) * 4;
                std::copy_n(&e.rgba[src], 4, &atlas[dst]);
            }
        web["sprites"].Push(Json::MakeArray({e.name, x0, y0, e.w, e.h}));
        webSvg += SvgInAtlas(e.svg, e.name, x0, y0, e.w, e.h);
        index["sprites"][e.name] = Json::MakeObject({{"rect", Json::MakeArray({x0, y0, e.w, e.h})},
                                                     {"border", Json::MakeArray({e.border[0], e.border[1], e.border[2], e.border[3]})}});
    }
    // Sorted by name so that the index does not change when the packer reorders.
    Json sorted = Json::MakeObject();
    std::vector<std::string> names;
    for (const auto& [name, v] : index["sprites"].Members()) names.push_back(name);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) sorted[n] = index["sprites"][n];
    index["sprites"] = sorted;

    // Fewer levels per channel deflate far better, and the pictures are drawn near their own size,
    // where a step of 4 in 255 does not show. Fully transparent pixels carry no colour at all.
    for (size_t p = 0; p < atlas.size(); p += 4) {
        if (atlas[p + 3] == 0) {
            atlas[p] = atlas[p + 1] = atlas[p + 2] = 0;
            continue;
        }
        for (size_t c = 0; c < 4; ++c) {
            const int v = atlas[p + c];
            atlas[p + c] = static_cast<uint8_t>(std::min(255, (v + step / 2) / step * step));
        }
    }
    std::string png = wg::tools::EncodePng(atlas, w, h, 4);
    if (png.empty()) return Fail("could not encode the atlas");
    if (paletteColors > 0) {
        // A palette of the picture's own colours (pngquant, dithered) is half the bytes of full
        // colour, and the pictures are flat shapes and soft gradients where it does not show.
        const fs::path full = scratch / "atlas-full.png", quantised = scratch / "atlas-palette.png";
        std::ofstream(full, std::ios::binary) << png;
        const std::string command = "pngquant --speed 1 --strip --force --output " + Quote(quantised.string()) + " " +
                                    std::to_string(paletteColors) + " -- " + Quote(full.string());
        std::string bytes, reason;
        std::vector<uint8_t> check;
        int qw = 0, qh = 0;
        if (std::system(command.c_str()) != 0 || !ReadFile(quantised, bytes) || !wg::ui::DecodePng(bytes, check, qw, qh, reason) ||
            qw != w || qh != h)
            return field("paletteColors", "pngquant could not make a palette picture of the atlas");
        png = std::move(bytes);
    }
    std::ofstream(outDir / "ui" / "atlas.png", std::ios::binary) << png;
    std::ofstream(outDir / "ui" / "atlas.json") << wg::WriteJson(index, {.indent = 1}) << "\n";
    web["svg"] = webSvg + "</svg>";
    std::ofstream(outDir / "ui" / "atlas-svg.json") << web.Dump() << "\n";
    fs::remove_all(scratch);
    std::cout << "ui atlas: " << entries.size() << " sprites, " << w << " x " << h << ", " << png.size() << " bytes\n";
    return 0;
}
