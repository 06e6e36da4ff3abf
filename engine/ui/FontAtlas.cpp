#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/ui/StbTrueType.h"

namespace wg::ui {
namespace {

uint32_t Be16(std::string_view s, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 8) | static_cast<unsigned char>(s[at + 1]);
}
uint32_t Be32(std::string_view s, size_t at) { return (Be16(s, at) << 16) | Be16(s, at + 2); }

struct Table {
    size_t offset = 0;
    size_t length = 0;
    bool found = false;
};

} // namespace

bool ValidateTrueType(std::string_view ttf, std::string& error) {
    if (ttf.size() < 12) {
        error = "not a TrueType font (too short)";
        return false;
    }
    const uint32_t version = Be32(ttf, 0);
    if (version != 0x00010000u && version != 0x74727565u /* 'true' */) {
        error = "not a TrueType font (unknown version tag)";
        return false;
    }
    const size_t numTables = Be16(ttf, 4);
    if (12 + numTables * 16 > ttf.size()) {
        error = "not a TrueType font (table directory runs past the end of the file)";
        return false;
    }
    static constexpr const char* kRequired[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
    static constexpr size_t kMinLength[] = {4, 54, 36, 4, 2, 0, 6};
    Table tables[7];
    for (size_t t = 0; t < numTables; ++t) {
        const size_t rec = 12 + t * 16;
        const std::string_view tag = ttf.substr(rec, 4);
        const size_t offset = Be32(ttf, rec + 8), length = Be32(ttf, rec + 12);
        if (offset > ttf.size() || length > ttf.size() - offset) {
            error = "not a TrueType font (table \"" + std::string(tag) + "\" runs past the end of the file)";
            return false;
        }
        for (size_t r = 0; r < 7; ++r)
            if (tag == kRequired[r]) tables[r] = {offset, length, true};
    }
    for (size_t r = 0; r < 7; ++r) {
        if (!tables[r].found) {
            error = std::string("not a TrueType font (no \"") + kRequired[r] + "\" table)";
            return false;
        }
        if (tables[r].length < kMinLength[r]) {
            error = std::string("not a TrueType font (table \"") + kRequired[r] + "\" is too short)";
            return false;
        }
    }
    const Table& cmap = tables[0];
    const Table& head = tables[1];
    const Table& hhea = tables[2];
    const Table& hmtx = tables[3];
    const Table& loca = tables[4];
    const Table& glyf = tables[5];
    const Table& maxp = tables[6];
    const size_t cmapCount = Be16(ttf, cmap.offset + 2);
    if (4 + cmapCount * 8 > cmap.length) {
        error = "not a TrueType font (character map runs past its table)";
        return false;
    }
    for (size_t k = 0; k < cmapCount; ++k) {
        const size_t sub = Be32(ttf, cmap.offset + 4 + k * 8 + 4);
        if (sub + 4 > cmap.length || Be16(ttf, cmap.offset + sub + 2) > cmap.length - sub) {
            // Format 4 and 6 keep their length at +2; formats 12 and 13 at +4 (32 bits).
            const uint32_t format = sub + 2 <= cmap.length ? Be16(ttf, cmap.offset + sub) : 0;
            if (format < 8 || sub + 8 > cmap.length || Be32(ttf, cmap.offset + sub + 4) > cmap.length - sub) {
                error = "not a TrueType font (a character map subtable runs past its table)";
                return false;
            }
        }
    }
    const size_t numGlyphs = Be16(ttf, maxp.offset + 4);
    const size_t numHMetrics = Be16(ttf, hhea.offset + 34);
    if (numHMetrics == 0 || numHMetrics * 4 > hmtx.length) {
        error = "not a TrueType font (horizontal metrics run past their table)";
        return false;
    }
    const bool longLoca = Be16(ttf, head.offset + 50) != 0;
    const size_t entry = longLoca ? 4 : 2;
    if ((numGlyphs + 1) * entry > loca.length) {
        error = "not a TrueType font (glyph index runs past its table)";
        return false;
    }
    size_t previous = 0;
    for (size_t g = 0; g <= numGlyphs; ++g) {
        const size_t at = loca.offset + g * entry;
        const size_t off = longLoca ? Be32(ttf, at) : Be16(ttf, at) * 2u;
        if (off > glyf.length || off < previous) {
            error = "not a TrueType font (glyph " + std::to_string(g) + " lies outside the glyph table)";
            return false;
        }
        previous = off;
    }
    return true;
}

bool FontAtlas::Bake(std::string_view ttf, const FontBakeOptions& options, std::string& error) {
    if (!ValidateTrueType(ttf, error)) return false;
    if (!(options.bakeSize >= 8.0f) || options.padding < 1 || options.padding > 32) {
        error = "bake size must be at least 8 and padding from 1 to 32";
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data, 0)) {
        error = "not a TrueType font (the rasteriser refused it)";
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, options.bakeSize);
    const float toEm = 1.0f / options.bakeSize;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * scale * toEm;
    _descent = static_cast<float>(descent) * scale * toEm;
    _lineGap = static_cast<float>(lineGap) * scale * toEm;
    _spread = static_cast<float>(options.padding) * toEm;

    std::u32string wanted;
    for (char32_t c = 32; c < 127; ++c) wanted.push_back(c);
    wanted += options.extraCharacters;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    struct Baked {
        GlyphInfo info;
        unsigned char* sdf = nullptr;
        int w = 0, h = 0;
    };
    std::vector<Baked> baked;
    baked.reserve(wanted.size());
    const auto onEdge = static_cast<unsigned char>(128);
    const float distScale = 128.0f / static_cast<float>(options.padding);
    for (char32_t cp : wanted) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (glyph == 0 && cp != U'?') continue; // not in the font: drawn as '?'
        Baked b;
        b.info.codePoint = cp;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        b.info.advance = static_cast<float>(advance) * scale * toEm;
        int xoff = 0, yoff = 0;
        b.sdf = stbtt_GetGlyphSDF(&info, scale, glyph, options.padding, onEdge, distScale, &b.w, &b.h, &xoff, &yoff);
        if (b.sdf) {
            // stb's offsets are y down from the baseline; ours are y up.
            b.info.boxMin = {static_cast<float>(xoff) * toEm, static_cast<float>(-(yoff + b.h)) * toEm};
            b.info.boxMax = {static_cast<float>(xoff + b.w) * toEm, static_cast<float>(-yoff) * toEm};
        }
        baked.push_back(b);
    }

    std::vector<stbrp_rect> rects;
    for (size_t k = 0; k < baked.size(); ++k)
        if (baked[k].sdf) rects.push_back({static_cast<int>(k), baked[k].w + 1, baked[k].h + 1, 0, 0, 0});
    int w = 128, h = 128;
    bool packed = false;
    std::vector<stbrp_node> nodes;
    while (!packed && w <= options.maxAtlasSide && h <= options.maxAtlasSide) {
        nodes.assign(static_cast<size_t>(w), stbrp_node{});
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), w);
        packed = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
        if (!packed) (w <= h ? w : h) *= 2;
    }
    if (!packed) {
        for (Baked& b : baked) stbtt_FreeSDF(b.sdf, nullptr);
        error = "the glyphs do not fit a " + std::to_string(options.maxAtlasSide) + " pixel atlas";
        return false;
    }
    _width = w;
    _height = h;
    _pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (const stbrp_rect& r : rects) {
        Baked& b = baked[static_cast<size_t>(r.id)];
        for (int y = 0; y < b.h; ++y)
            std::memcpy(&_pixels[static_cast<size_t>((r.y + y) * w + r.x)], b.sdf + y * b.w, static_cast<size_t>(b.w));
        b.info.uvMin = {static_cast<float>(r.x) / static_cast<float>(w), static_cast<float>(r.y) / static_cast<float>(h)};
        b.info.uvMax = {static_cast<float>(r.x + b.w) / static_cast<float>(w), static_cast<float>(r.y + b.h) / static_cast<float>(h)};
    }
    _glyphs.clear();
    _glyphs.reserve(baked.size());
    for (Baked& b : baked) {
        stbtt_FreeSDF(b.sdf, nullptr);
        _glyphs.push_back(b.info);
    }
    _fallback = nullptr;
    _fallback = Find(U'?');
    return true;
}

const GlyphInfo* FontAtlas::Find(char32_t codePoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codePoint,
                               [](const GlyphInfo& g, char32_t c) { return g.codePoint < c; });
    if (it != _glyphs.end() && it->codePoint == codePoint) return &*it;
    return _fallback;
}

float FontAtlas::Advance(char32_t codePoint, float fontSize, bool) const {
    const GlyphInfo* g = Find(codePoint);
    return g ? g->advance * fontSize : 0.0f;
}

float FontAtlas::LineHeight(float fontSize) const { return (_ascent - _descent + _lineGap) * fontSize; }

} // namespace wg::ui
