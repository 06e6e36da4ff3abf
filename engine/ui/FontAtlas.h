#pragma once
// A font baked into a signed-distance atlas: one channel, 128 on a glyph's outline, rising inside
// and falling outside over `padding` atlas pixels. One bake serves every size on screen, so a
// label stays crisp while it scales in and out, and bold is drawn by moving the edge threshold.
//
// Metrics are kept as fractions of the font size (the em), so the atlas doubles as the text
// metrics that layout and measurement read: install it with SetTextMetrics.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextMetrics.h"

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
    std::vector<GlyphInfo> _glyphs;  // sorted by code point
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    float _spread = 0.0f;
    const GlyphInfo* _fallback = nullptr;
};

// Checks the table directory and the glyph index of a TrueType file, so that a truncated or
// corrupt file is refused before the rasteriser reads it. False with a reason.
bool ValidateTrueType(std::string_view ttf, std::string& error);

} // namespace wg::ui
