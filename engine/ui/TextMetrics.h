#pragma once
// How large text is. Layout asks these metrics for advances and line heights; the built-in
// metrics are a fixed, deterministic approximation (every character the same width) that the
// headless build and tests use, and a renderer with real glyphs installs its own.
#include <string_view>

#include <glm/glm.hpp>

namespace wg::ui {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Horizontal advance of one character (a Unicode code point).
    virtual float Advance(char32_t codePoint, float fontSize, bool bold) const = 0;
    // Distance between the baselines of two lines at this size.
    virtual float LineHeight(float fontSize) const = 0;
};

// 0.55 x size per character, lines 1.2 x the largest size on them.
class ApproximateTextMetrics final : public TextMetrics {
public:
    float Advance(char32_t codePoint, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;
};

// The metrics in use; nullptr restores the approximation. The object stays owned by the caller.
const TextMetrics& CurrentTextMetrics();
void SetTextMetrics(const TextMetrics* metrics);

// Size of `text` laid out without wrapping: the widest line and the sum of the line heights
// (times `lineSpacing`). With `richText`, the tags of RichText.h are read as markup
// and take no room; any other angle-bracket text is drawn as it stands. Empty text measures 0 x 0.
glm::vec2 MeasureText(std::string_view text, float fontSize, bool richText, float lineSpacing = 1.0f);

} // namespace wg::ui
