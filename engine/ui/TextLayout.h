#pragma once
// Places the glyphs of a (rich) text inside its rectangle: lines one below the other without
// wrapping, each as high as the largest size on it, the block aligned by the text's anchor. The
// room every line takes is exactly what MeasureText reports for the same metrics, so a layout
// group that sized itself to a text sees it drawn there.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace wg::ui {

class FontAtlas;

struct TextQuad {
    glm::vec2 min{0.0f}; // in the rectangle's local space, y up
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec4 color{1.0f};
    float baseline = 0.0f; // y of the line's baseline, where an italic slant pivots
    float fontSize = 0.0f;
    bool bold = false;
    bool italic = false;
};

struct TextLayoutInput {
    std::string_view text;
    float fontSize = 14.0f;
    bool richText = true;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Rect rect;
    glm::vec4 color{1.0f};
};

// Keeps its buffers between calls, so laying out the same texts every frame allocates nothing.
class TextLayout {
public:
    // Replaces Quads() with the glyphs of `input`; spaces and characters without ink give no quad.
    void Build(const FontAtlas& font, const TextLayoutInput& input);
    const std::vector<TextQuad>& Quads() const { return _quads; }
    // Size of the laid-out block (the same as MeasureText with the font's metrics).
    glm::vec2 Size() const { return _size; }

private:
    struct Line {
        float width = 0.0f;
        float size = 0.0f;
    };
    std::vector<Line> _lines;
    std::vector<TextQuad> _quads;
    glm::vec2 _size{0.0f};
};

} // namespace wg::ui
