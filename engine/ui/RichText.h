#pragma once
// The markup a rich text understands: <b>, <i>, <size=N>, <color=#RRGGBB[AA]> or a colour name,
// and their closing tags. Measurement and drawing read tags through the same function, so a text
// takes the room it is drawn in. Anything else between angle brackets is plain text.
#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>

namespace wg::ui {

enum class RichTagKind { None, Bold, BoldEnd, Italic, ItalicEnd, Size, SizeEnd, Color, ColorEnd };

struct RichTag {
    RichTagKind kind = RichTagKind::None;
    size_t length = 0;     // characters the tag spans, brackets included
    float size = 0.0f;     // Size
    glm::vec4 color{1.0f}; // Color, straight RGBA
};

// The tag starting at text[at] (which must be '<'); kind None when it is not markup.
RichTag ReadRichTag(std::string_view text, size_t at);

// One code point from UTF-8 at text[i], advancing i; a malformed byte counts as a character.
char32_t NextCodePoint(std::string_view text, size_t& i);

// The nesting of size, colour, bold and italic tags while a text is read. Stacks are fixed, so a
// deep nest keeps its innermost levels' effect without growing.
class RichStyle {
public:
    RichStyle(float baseSize, glm::vec4 baseColor) : _baseSize(baseSize), _baseColor(baseColor) {}
    void Apply(const RichTag& tag);
    float Size() const;
    glm::vec4 Color() const;
    bool Bold() const { return _bold > 0; }
    bool Italic() const { return _italic > 0; }

private:
    static constexpr int kDepth = 16;
    float _baseSize;
    glm::vec4 _baseColor;
    float _sizes[kDepth]{};
    glm::vec4 _colors[kDepth]{};
    int _sizeDepth = 0;
    int _colorDepth = 0;
    int _bold = 0;
    int _italic = 0;
};

} // namespace wg::ui
