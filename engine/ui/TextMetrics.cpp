/*
 * Measures text without wrapping, walking it once, one code point at a time. MeasureText keeps a
 * Style that ReadTag changes as it meets markup, takes advances and line heights from
 * CurrentTextMetrics, and closes a line at each newline and once more at the end. The metrics in
 * use are one shared pointer held by Installed; null there means the built-in approximation, so
 * measuring needs no set-up.
 */
#include "engine/ui/TextMetrics.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/CharConv.h"
#include "engine/core/StaticState.h"

namespace wg::ui {
namespace {

// The first call also registers a reset that puts the pointer back to null, so installed metrics
// do not outlast a static reset.
const TextMetrics*& Installed() {
    static const TextMetrics* metrics = [] {
        StaticState::RegisterReset("ui.TextMetrics", [] { Installed() = nullptr; });
        return static_cast<const TextMetrics*>(nullptr);
    }();
    return metrics;
}

// One code point from UTF-8; a malformed byte counts as one character of its own.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    // A sequence cut short by the end of the text is not read past it: its lead byte counts alone.
    if (i + extra >= s.size()) extra = 0;
    // The mask keeps the lead byte's five, four or three payload bits. For C3 A9 that leaves 3,
    // and the loop then gives 3 * 64 + 0x29 = 0xE9.
    char32_t cp = extra == 0 ? b0 : static_cast<char32_t>(b0 & (0x3Fu >> extra));
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            i += 1;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

struct Style {
    std::array<float, 16> sizes{};
    int sizeDepth = 0;
    int bold = 0;
};

// Reads a tag at s[i] == '<'; returns its length, or 0 when it is not markup we know.
size_t ReadTag(std::string_view s, size_t i, Style& style) {
    const size_t close = s.find('>', i);
    if (close == std::string_view::npos) return 0;
    const std::string_view tag = s.substr(i + 1, close - i - 1);
    const size_t length = close - i + 1;
    if (tag == "b") {
        ++style.bold;
        return length;
    }
    if (tag == "/b") {
        style.bold = std::max(0, style.bold - 1);
        return length;
    }
    if (tag == "i" || tag == "/i" || tag == "/color") return length;
    if (tag.starts_with("color=") && tag.size() > 6) return length;
    if (tag.starts_with("size=")) {
        float value = 0.0f;
        const char* first = tag.data() + 5;
        const char* last = tag.data() + tag.size();
        auto [end, ec] = CharConv::Parse(first, last, value);
        // The negated comparison refuses NaN as well. A refused tag leaves the style untouched and
        // is measured as plain text.
        if (ec != std::errc() || end != last || !(value > 0.0f)) return 0;
        // Past sixteen open sizes the value is dropped but the depth still counts, so closing tags
        // keep matching their openings. At depth 17 CurrentSize goes on using the sixteenth.
        if (style.sizeDepth < static_cast<int>(style.sizes.size())) style.sizes[static_cast<size_t>(style.sizeDepth)] = value;
        ++style.sizeDepth;
        return length;
    }
    if (tag == "/size") {
        style.sizeDepth = std::max(0, style.sizeDepth - 1);
        return length;
    }
    return 0;
}

float CurrentSize(const Style& style, float baseSize) {
    if (style.sizeDepth == 0) return baseSize;
    const int top = std::min(style.sizeDepth, static_cast<int>(style.sizes.size())) - 1;
    return style.sizes[static_cast<size_t>(top)];
}

} // namespace

float ApproximateTextMetrics::Advance(char32_t, float fontSize, bool) const { return 0.55f * fontSize; }
float ApproximateTextMetrics::LineHeight(float fontSize) const { return 1.2f * fontSize; }

const TextMetrics& CurrentTextMetrics() {
    static const ApproximateTextMetrics approximate;
    const TextMetrics* installed = Installed();
    return installed ? *installed : approximate;
}

void SetTextMetrics(const TextMetrics* metrics) { Installed() = metrics; }

glm::vec2 MeasureText(std::string_view text, float fontSize, bool richText, float lineSpacing) {
    if (text.empty()) return {0.0f, 0.0f};
    const TextMetrics& metrics = CurrentTextMetrics();
    Style style;
    float width = 0.0f, height = 0.0f, lineWidth = 0.0f;
    float lineSize = 0.0f; // the largest size used on the current line
    auto endLine = [&] {
        width = std::max(width, lineWidth);
        // A line without characters has lineSize 0 and takes the size in force, so blank lines
        // keep their height. With the approximation at size 20, "ab" and a newline measure 22 wide
        // and 24 + 24 = 48 high.
        height += metrics.LineHeight(std::max(lineSize, CurrentSize(style, fontSize))) * lineSpacing;
        lineWidth = 0.0f;
        lineSize = 0.0f;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            if (const size_t n = ReadTag(text, i, style)) {
                i += n;
                continue;
            }
        }
        const char32_t cp = NextCodePoint(text, i);
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            endLine();
            continue;
        }
        const float size = CurrentSize(style, fontSize);
        lineSize = std::max(lineSize, size);
        lineWidth += metrics.Advance(cp, size, style.bold > 0);
    }
    endLine();
    return {width, height};
}

} // namespace wg::ui
