/*
 * Lays out text in two passes over the same characters. The first measures each line's width and
 * largest size, from which the block's size and its top edge follow; the second moves a pen along
 * each line and emits a quad for each glyph that has one. Both passes go through Walk, so they see
 * the same tags and line ends, and the line index of the second matches the lines stored by the
 * first.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/RichText.h"

namespace wg::ui {
namespace {

// Calls onGlyph(codePoint, style) for every drawn character and onLineEnd(style) at each line's
// end, reading markup the way MeasureText does.
template <class Glyph, class LineEnd>
void Walk(const TextLayoutInput& in, Glyph&& onGlyph, LineEnd&& onLineEnd) {
    RichStyle style(in.fontSize, in.color);
    size_t i = 0;
    const std::string_view text = in.text;
    while (i < text.size()) {
        if (in.richText && text[i] == '<') {
            const RichTag tag = ReadRichTag(text, i);
            if (tag.kind != RichTagKind::None) {
                style.Apply(tag);
                i += tag.length;
                continue;
            }
        }
        const char32_t cp = NextCodePoint(text, i);
        // Skipping the carriage return makes "\r\n" count as one line end.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            onLineEnd(style);
            continue;
        }
        onGlyph(cp, style);
    }
    // The last line has no newline of its own, so "a\n" reports two lines, the second empty.
    onLineEnd(style);
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; } // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

} // namespace

void TextLayout::Build(const FontAtlas& font, const TextLayoutInput& in) {
    _lines.clear();
    _quads.clear();
    _size = {0.0f, 0.0f};
    if (in.text.empty()) return;

    Line line;
    Walk(
        in,
        [&](char32_t cp, const RichStyle& style) {
            line.size = std::max(line.size, style.Size());
            line.width += font.Advance(cp, style.Size(), style.Bold());
        },
        [&](const RichStyle& style) {
            // The size in force at the line's end counts too, which gives an empty line its
            // height.
            line.size = std::max(line.size, style.Size());
            _lines.push_back(line);
            line = Line{};
        });
    for (const Line& l : _lines) {
        _size.x = std::max(_size.x, l.width);
        _size.y += font.LineHeight(l.size) * in.lineSpacing;
    }

    const Rect& r = in.rect;
    const int row = Row(in.alignment), column = Column(in.alignment);
    // With y up, a block 40 high in a rectangle from -50 to 50 starts at 50, 20 or -10 for upper,
    // middle and lower.
    float top = row == 0 ? r.Max().y : row == 1 ? r.Center().y + _size.y * 0.5f : r.min.y + _size.y;
    size_t lineIndex = 0;
    float penX = 0.0f, baseline = 0.0f;
    auto startLine = [&] {
        const Line& l = _lines[lineIndex];
        const float lineHeight = font.LineHeight(l.size) * in.lineSpacing;
        const float inkHeight = (font.Ascent() - font.Descent()) * l.size;
        // Half the spare height goes above the ink: with top 50, line height 30, size 20, ascent
        // 0.8 and descent -0.2, the baseline is 50 - 5 - 16 = 29.
        baseline = top - (lineHeight - inkHeight) * 0.5f - font.Ascent() * l.size;
        penX = column == 0 ? r.min.x : column == 1 ? r.Center().x - l.width * 0.5f : r.Max().x - l.width;
        top -= lineHeight;
    };
    // There is a first line even when the text is nothing but tags, because Walk reports a line
    // end for any input.
    startLine();
    Walk(
        in,
        [&](char32_t cp, const RichStyle& style) {
            const GlyphInfo* g = font.Find(cp);
            if (!g) return;
            const float size = style.Size();
            // A glyph without a quad, such as a space, still moves the pen below.
            if (g->HasQuad()) {
                TextQuad q;
                q.min = {penX + g->boxMin.x * size, baseline + g->boxMin.y * size};
                q.max = {penX + g->boxMax.x * size, baseline + g->boxMax.y * size};
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                q.color = style.Color();
                q.baseline = baseline;
                q.fontSize = size;
                q.bold = style.Bold();
                q.italic = style.Italic();
                _quads.push_back(q);
            }
            penX += g->advance * size;
        },
        [&](const RichStyle&) {
            // The end of the last line has no line after it to start.
            if (++lineIndex < _lines.size()) startLine();
        });
}

} // namespace wg::ui
