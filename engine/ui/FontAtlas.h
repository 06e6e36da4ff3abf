#pragma once
// A font baked into a signed-distance atlas: one channel, 128 on a glyph's outline, rising inside
// and falling outside over `padding` atlas pixels. One bake serves every size on screen, so a
// label stays crisp while it scales in and out, and bold is drawn by moving the edge threshold.
//
// Metrics are kept as fractions of the font size (the em), so the atlas doubles as the text
// metrics that layout and measurement read: install it with SetTextMetrics.
//
// The game never bakes: tools/fontatlas bakes at build time and writes the field as a grey PNG
// beside an index (IndexJson), which Load reads back to the same glyphs and metrics (the web page
// has its own lossy copy of the field, decoded by the browser):
//   { "image": "font.png", "width": 256, "height": 256, "bakeSize": 48, "padding": 6,
//     "ascent": 1.0, "descent": -0.25, "lineGap": 0.0,
//     "glyphs": [ [codePoint, advance, x, y, width, height, left, top], ... ] }
// Glyphs are sorted by code point and include '?'; advance, ascent, descent and lineGap are em
// fractions; x, y, width and height the glyph's pixels in the atlas (y down); left and top where
// those pixels sit from the pen on the baseline, in atlas pixels (y up).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ImageSource.h"
#include "engine/ui/TextMetrics.h"

namespace wg {
class ResourceStore;
}

namespace wg::ui {

struct FontBakeOptions {
    float bakeSize = 48.0f; // em size in atlas pixels
    int padding = 6;        // distance spread in atlas pixels
    // Code points to bake; printable ASCII is always baked. '?' stands in for anything missing.
    std::u32string extraCharacters;
    int maxAtlasSide = 2048;
};

struct GlyphInfo {
    char32_t codePoint = 0;
    float advance = 0.0f;          // em fractions
    glm::vec2 boxMin{0.0f};        // the quad around the pen on the baseline, em fractions, y up
    glm::vec2 boxMax{0.0f};
    glm::vec2 uvMin{0.0f};         // atlas coordinates, 0..1, row 0 at the top of the pixels
    glm::vec2 uvMax{0.0f};
    bool HasQuad() const { return boxMax.x > boxMin.x; }
};

class FontAtlas final : public TextMetrics {
public:
    // Bakes `ttf` (the bytes of a TrueType file). False with a reason when the bytes are not a
    // sound TrueType font or the glyphs do not fit the largest atlas.
    bool Bake(std::string_view ttf, const FontBakeOptions& options, std::string& error);

    // The index of this bake, naming `imageName` as its picture.
    std::string IndexJson(std::string_view imageName) const;
    // Reads a baked index from `store` and the picture it names (beside it) from `pictures`.
    // False with one line naming the file and the field.
    bool Load(const ResourceStore& store, std::string_view indexPath, const ImageSource& pictures, std::string& error);

    // The glyph of a code point, the '?' glyph when it was not baked, nullptr only before a bake.
    const GlyphInfo* Find(char32_t codePoint) const;

    float Advance(char32_t codePoint, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;
    // Above (positive) and below (negative) the baseline, em fractions.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width x Height bytes, row 0 at the top.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // The distance spread in em fractions: how far outside the outline the field reaches.
    float Spread() const { return _spread; }
    size_t GlyphCount() const { return _glyphs.size(); }

private:
    // Where each glyph's pixels lie in the atlas and sit from the pen, for the index.
    struct GlyphPixels {
        int x = 0, y = 0, w = 0, h = 0, left = 0, top = 0;
    };
    struct RawGlyph {
        char32_t codePoint = 0;
        int advance = 0; // font units
        GlyphPixels px;
    };
    struct VMetrics {
        int ascent = 0, descent = 0, lineGap = 0; // font units
    };
    // The bake size and the font units' scale to it, computed as the rasteriser does.
    struct Scale {
        Scale(float size, int units) : bakeSize(size), unitsPerEm(units), pixels(size / static_cast<float>(units)) {}
        float bakeSize;
        int unitsPerEm;
        float pixels;
    };
    void Install(const Scale& scale, int padding, const VMetrics& v, int width, int height, const std::vector<RawGlyph>& raw);

    std::vector<GlyphInfo> _glyphs;  // sorted by code point
    std::vector<RawGlyph> _raw;     // what the index holds, one per glyph
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    float _spread = 0.0f;
    float _bakeSize = 0.0f;
    int _unitsPerEm = 0;
    int _padding = 0;
    VMetrics _vmetrics;
    const GlyphInfo* _fallback = nullptr;
};

// Checks the table directory and the glyph index of a TrueType file, so that a truncated or
// corrupt file is refused before the rasteriser reads it. False with a reason.
bool ValidateTrueType(std::string_view ttf, std::string& error);

} // namespace wg::ui
