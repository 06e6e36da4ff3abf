/*
 * Turns a TrueType font into an atlas of signed distance fields with its measurements, and reads
 * such an atlas back from a JSON index and a grey picture. Bake checks the font bytes, rasterises
 * the wanted characters, packs them and copies their pixels; Load checks the index fields and the
 * picture size. Both end in Install, which converts whole font units and pixels into fractions of
 * an em. IndexJson writes the whole numbers rather than those fractions, so Load can repeat the
 * same arithmetic. Glyphs must reach Install in rising code point order, because Find uses a
 * binary search.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Json.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/ui/StbTrueType.h"

namespace wg::ui {
namespace {

// Reads two bytes with the high one first: 01 02 gives 258. The unsigned char casts stop bytes
// from 0x80 up turning negative where char is signed. The caller must know that at + 1 lies inside
// the data.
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

// Checks from the outside in, since each read relies on the checks before it: header, table
// directory, required tables, then the character map, metrics and glyph index. error is written
// only on failure.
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
    // Same order as kRequired. The lengths cover the fixed-position reads further down: head's 54
    // includes the two bytes at 50, hhea's 36 those at 34, maxp's 6 those at 4. An empty glyf is
    // accepted.
    static constexpr size_t kMinLength[] = {4, 54, 36, 4, 2, 0, 6};
    Table tables[7];
    for (size_t t = 0; t < numTables; ++t) {
        const size_t rec = 12 + t * 16;
        const std::string_view tag = ttf.substr(rec, 4);
        const size_t offset = Be32(ttf, rec + 8), length = Be32(ttf, rec + 12);
        // Testing offset first keeps the subtraction from wrapping below zero, and subtracting
        // avoids a sum that could overflow.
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
    // These indexes follow the order of kRequired; a change there must be made here too.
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
        // The 16-bit length is tried first. Only when it does not fit, and the format is 8 or
        // higher, is the 32-bit length at +4 tested.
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
    // There is one entry more than there are glyphs, because a glyph ends where the next begins:
    // 100 glyphs with two-byte entries need 202 bytes.
    if ((numGlyphs + 1) * entry > loca.length) {
        error = "not a TrueType font (glyph index runs past its table)";
        return false;
    }
    size_t previous = 0;
    for (size_t g = 0; g <= numGlyphs; ++g) {
        const size_t at = loca.offset + g * entry;
        // Short entries hold half the byte offset, so a stored 50 means byte 100.
        const size_t off = longLoca ? Be32(ttf, at) : Be16(ttf, at) * 2u;
        // Offsets may repeat, which marks an empty glyph, but must not fall, or a glyph would get
        // a negative length.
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
    // The negated test also turns away NaN. A padding of at least 1 keeps the division for
    // distScale defined.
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
    const int unitsPerEm = static_cast<int>(Be16(ttf, static_cast<size_t>(info.head) + 18));
    if (unitsPerEm < 16) {
        error = "not a TrueType font (units per em below 16)";
        return false;
    }
    const Scale sc(options.bakeSize, unitsPerEm);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

    std::u32string wanted;
    // Codes 32 to 126 are the printable ASCII characters. extraCharacters may name some of them
    // again, so repeats are removed after the sort that gives Find its order.
    for (char32_t c = 32; c < 127; ++c) wanted.push_back(c);
    wanted += options.extraCharacters;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    struct Baked {
        char32_t codePoint = 0;
        int advance = 0; // font units
        unsigned char* sdf = nullptr;
        GlyphPixels px;
    };
    std::vector<Baked> baked;
    baked.reserve(wanted.size());
    const auto onEdge = static_cast<unsigned char>(128);
    // The field changes by this much per pixel: padding 4 gives 32, so a value falls from 128 on
    // the outline to 0 four pixels outside it.
    const float distScale = 128.0f / static_cast<float>(options.padding);
    for (char32_t cp : wanted) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Glyph 0 means the font lacks the character. '?' is kept even then, so that a baked atlas
        // has its fallback.
        if (glyph == 0 && cp != U'?') continue; // not in the font: drawn as '?'
        Baked b;
        b.codePoint = cp;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &b.advance, &bearing);
        int xoff = 0, yoff = 0;
        b.sdf = stbtt_GetGlyphSDF(&info, sc.pixels, glyph, options.padding, onEdge, distScale, &b.px.w, &b.px.h, &xoff, &yoff);
        // stb's offsets are y down from the baseline; ours are y up.
        b.px.left = xoff;
        b.px.top = -yoff;
        // A glyph without an outline, such as the space, yields no bitmap; it keeps its advance
        // but takes no room in the atlas.
        if (!b.sdf) b.px = {};
        baked.push_back(b);
    }

    std::vector<stbrp_rect> rects;
    // Each rectangle is one pixel wider and higher than its glyph, which leaves a gap of zeros so
    // neighbours do not bleed together when sampled. The id leads back to the entry in baked.
    for (size_t k = 0; k < baked.size(); ++k)
        if (baked[k].sdf) rects.push_back({static_cast<int>(k), baked[k].px.w + 1, baked[k].px.h + 1, 0, 0, 0});
    int w = 128, h = 128;
    bool packed = false;
    std::vector<stbrp_node> nodes;
    while (!packed && w <= options.maxAtlasSide && h <= options.maxAtlasSide) {
        nodes.assign(static_cast<size_t>(w), stbrp_node{});
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), w);
        packed = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
        // Doubles the shorter side, the width on a tie: 128 x 128, 256 x 128, 256 x 256. The next
        // attempt packs all rectangles anew.
        if (!packed) (w <= h ? w : h) *= 2;
    }
    if (!packed) {
        // The bitmaps must be freed here, so this exit releases them as well. No member has been
        // changed yet, so an earlier atlas survives the failure.
        for (Baked& b : baked) stbtt_FreeSDF(b.sdf, nullptr);
        error = "the glyphs do not fit a " + std::to_string(options.maxAtlasSide) + " pixel atlas";
        return false;
    }
    _pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (const stbrp_rect& r : rects) {
        Baked& b = baked[static_cast<size_t>(r.id)];
        b.px.x = r.x;
        b.px.y = r.y;
        for (int y = 0; y < b.px.h; ++y)
            std::memcpy(&_pixels[static_cast<size_t>((r.y + y) * w + r.x)], b.sdf + y * b.px.w, static_cast<size_t>(b.px.w));
    }
    std::vector<RawGlyph> raw;
    raw.reserve(baked.size());
    for (Baked& b : baked) {
        stbtt_FreeSDF(b.sdf, nullptr);
        raw.push_back({b.codePoint, b.advance, b.px});
    }
    Install(sc, options.padding, {ascent, descent, lineGap}, w, h, raw);
    return true;
}

void FontAtlas::Install(const Scale& sc, int padding, const VMetrics& v, int width, int height, const std::vector<RawGlyph>& raw) {
    // Bake and load both come here, so a loaded atlas measures to the float what its bake did.
    const float toEm = 1.0f / sc.bakeSize;
    // With sc.pixels at 0.032 and a bake size of 32, an advance of 500 units is 16 pixels and so
    // 0.5 em.
    auto em = [&](int units) { return static_cast<float>(units) * sc.pixels * toEm; };
    _bakeSize = sc.bakeSize;
    _unitsPerEm = sc.unitsPerEm;
    _padding = padding;
    _vmetrics = v;
    _ascent = em(v.ascent);
    _descent = em(v.descent);
    _lineGap = em(v.lineGap);
    _spread = static_cast<float>(padding) * toEm;
    _width = width;
    _height = height;
    _glyphs.clear();
    _raw = raw;
    _glyphs.reserve(raw.size());
    const auto fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (const RawGlyph& r : raw) {
        GlyphInfo g;
        g.codePoint = r.codePoint;
        g.advance = em(r.advance);
        const GlyphPixels& p = r.px;
        if (p.w > 0 && p.h > 0) {
            // The box includes the padding around the glyph. At bake size 32, a top of 20 and a
            // height of 28 put it between -0.25 and 0.625 em from the baseline.
            g.boxMin = {static_cast<float>(p.left) * toEm, static_cast<float>(p.top - p.h) * toEm};
            g.boxMax = {static_cast<float>(p.left + p.w) * toEm, static_cast<float>(p.top) * toEm};
            g.uvMin = {static_cast<float>(p.x) / fw, static_cast<float>(p.y) / fh};
            g.uvMax = {static_cast<float>(p.x + p.w) / fw, static_cast<float>(p.y + p.h) / fh};
        }
        _glyphs.push_back(g);
    }
    // Cleared first because the old pointer refers to replaced glyphs, and Find would return it if
    // '?' were absent.
    _fallback = nullptr;
    _fallback = Find(U'?');
}

std::string FontAtlas::IndexJson(std::string_view imageName) const {
    Json j;
    j["image"] = imageName;
    j["width"] = _width;
    j["height"] = _height;
    j["bakeSize"] = _bakeSize;
    j["padding"] = _padding;
    j["unitsPerEm"] = _unitsPerEm;
    j["ascent"] = _vmetrics.ascent;
    j["descent"] = _vmetrics.descent;
    j["lineGap"] = _vmetrics.lineGap;
    // One glyph a line keeps the index readable and its diffs small.
    std::string glyphs = "[";
    for (size_t k = 0; k < _raw.size(); ++k) {
        const RawGlyph& r = _raw[k];
        // Load reads these eight numbers by position, so the two must change together.
        const Json g = Json::MakeArray({static_cast<uint32_t>(r.codePoint), r.advance, r.px.x, r.px.y, r.px.w, r.px.h,
                                        r.px.left, r.px.top});
        glyphs += (k ? ",\n  " : "\n  ") + WriteJson(g);
    }
    glyphs += "\n]";
    j["glyphs"] = "@glyphs@";
    JsonWriteOptions options;
    options.indent = 1;
    std::string out = WriteJson(j, options);
    // 10 is the length of the placeholder with its quotes. Putting the list in after writing keeps
    // its own line breaks whatever the indent option does.
    out.replace(out.find("\"@glyphs@\""), 10, glyphs);
    return out + "\n";
}

bool FontAtlas::Load(const ResourceStore& store, std::string_view indexPath, const ImageSource& pictures, std::string& error) {
    std::string index;
    if (!store.ReadText(indexPath, index, error)) return false;
    const std::string indexName = store.Describe(indexPath);
    // Returns false so that a check can end with return field(...). reason may be error itself:
    // the full text is built before it is assigned.
    auto field = [&](const std::string& f, const std::string& reason) {
        error = indexName + ": field \"" + f + "\": " + reason;
        return false;
    };
    const std::optional<Json> parsed = ParseJson(index);
    if (!parsed) {
        error = indexName + ": not valid JSON";
        return false;
    }
    const Json& j = *parsed;
    if (!j.IsObject() || !j.Contains("image") || !j["image"].IsText() || !IsSafeRelativePath(j["image"].Text()) ||
        j["image"].Text().find('/') != std::string::npos)
        return field("image", "must be a file name beside the index");
    auto integer = [&](const char* name, long long lo, long long hi, int& out) {
        if (!j.Contains(name) || !j[name].IsInteger() || j[name].Int() < lo || j[name].Int() > hi)
            return field(name, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<int>(j[name].Int());
        return true;
    };
    int width = 0, height = 0, padding = 0, unitsPerEm = 0;
    VMetrics v;
    if (!integer("width", 1, 4096, width) || !integer("height", 1, 4096, height) || !integer("padding", 1, 32, padding) ||
        !integer("unitsPerEm", 16, 16384, unitsPerEm) || !integer("ascent", -65536, 65536, v.ascent) ||
        !integer("descent", -65536, 65536, v.descent) || !integer("lineGap", -65536, 65536, v.lineGap))
        return false;
    if (!j.Contains("bakeSize") || !j["bakeSize"].IsNumber() || !(j["bakeSize"].Number() >= 8.0) ||
        !(j["bakeSize"].Number() <= 256.0))
        return field("bakeSize", "must be a number from 8 to 256");
    if (!j.Contains("glyphs") || !j["glyphs"].IsArray() || j["glyphs"].Empty())
        return field("glyphs", "must be a list of at least one glyph");
    std::vector<RawGlyph> raw;
    raw.reserve(j["glyphs"].Size());
    for (size_t k = 0; k < j["glyphs"].Size(); ++k) {
        const Json& g = j["glyphs"][k];
        const std::string at = "glyphs[" + std::to_string(k) + "]";
        long long n[8] = {};
        bool ok = g.IsArray() && g.Size() == 8;
        for (size_t i = 0; ok && i < 8; ++i) {
            // 0x10FFFF is the highest Unicode code point. As a bound on each entry it also keeps
            // the casts, and the sums of position and size below, within int.
            ok = g[i].IsInteger() && std::llabs(g[i].Int()) <= 0x10FFFF;
            if (ok) n[i] = g[i].Int();
        }
        if (!ok) return field(at, "must be [codePoint, advance, x, y, width, height, left, top] in whole numbers");
        RawGlyph r{static_cast<char32_t>(n[0]), static_cast<int>(n[1]),
                   {static_cast<int>(n[2]), static_cast<int>(n[3]), static_cast<int>(n[4]), static_cast<int>(n[5]),
                    static_cast<int>(n[6]), static_cast<int>(n[7])}};
        // Strictly rising order also excludes duplicates, and the binary search in Find relies on
        // it.
        if (n[0] < 0 || (!raw.empty() && r.codePoint <= raw.back().codePoint))
            return field(at, "code points must rise from glyph to glyph");
        if (r.advance < 0) return field(at, "the advance must not be negative");
        if (r.px.x < 0 || r.px.y < 0 || r.px.w < 0 || r.px.h < 0 || r.px.x + r.px.w > width || r.px.y + r.px.h > height)
            return field(at, "its pixels must lie inside the atlas");
        raw.push_back(r);
    }
    if (std::none_of(raw.begin(), raw.end(), [](const RawGlyph& r) { return r.codePoint == U'?'; }))
        return field("glyphs", "has no '?', which stands in for missing characters");
    // The picture sits beside its index.
    const size_t slash = indexPath.rfind('/');
    // An index at ui/a.json with the image a.png gives ui/a.png; without a slash the name stands
    // alone.
    const std::string imagePath =
        (slash == std::string_view::npos ? std::string() : std::string(indexPath.substr(0, slash + 1))) + j["image"].Text();
    ImagePixels grey;
    if (!pictures.Read(imagePath, PixelFormat::Grey, grey, error)) return field("image", error);
    if (grey.width != width || grey.height != height || grey.bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return field("width", "the index says " + std::to_string(width) + " x " + std::to_string(height) + " but " +
                                  pictures.Describe(imagePath) + " is " + std::to_string(grey.width) + " x " +
                                  std::to_string(grey.height));
    // Members change only from here on, after the last check, so a failed load leaves the atlas as
    // it was.
    _pixels = std::move(grey.bytes);
    Install(Scale(static_cast<float>(j["bakeSize"].Number()), unitsPerEm), padding, v, width, height, raw);
    return true;
}

const GlyphInfo* FontAtlas::Find(char32_t codePoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codePoint,
                               [](const GlyphInfo& g, char32_t c) { return g.codePoint < c; });
    if (it != _glyphs.end() && it->codePoint == codePoint) return &*it;
    return _fallback;
}

// The unnamed flag has no effect on the result. A character missing from the atlas takes the
// advance of '?'.
float FontAtlas::Advance(char32_t codePoint, float fontSize, bool) const {
    const GlyphInfo* g = Find(codePoint);
    return g ? g->advance * fontSize : 0.0f;
}

// A descent below the baseline is negative, so subtracting it adds: 0.8, -0.2 and 0.1 at size 20
// give 22.
float FontAtlas::LineHeight(float fontSize) const { return (_ascent - _descent + _lineGap) * fontSize; }

} // namespace wg::ui
