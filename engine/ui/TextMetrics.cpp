#include "engine/ui/TextMetrics.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/ui/RichText.h"

namespace wg::ui {
namespace {

const TextMetrics*& Installed() {
    static const TextMetrics* metrics = [] {
        StaticState::RegisterReset("ui.TextMetrics", [] { Installed() = nullptr; });
        return static_cast<const TextMetrics*>(nullptr);
    }();
    return metrics;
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
    RichStyle style(fontSize, glm::vec4(1.0f));
    float width = 0.0f, height = 0.0f, lineWidth = 0.0f;
    float lineSize = 0.0f; // the largest size used on the current line
    auto endLine = [&] {
        width = std::max(width, lineWidth);
        height += metrics.LineHeight(std::max(lineSize, style.Size())) * lineSpacing;
        lineWidth = 0.0f;
        lineSize = 0.0f;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const RichTag tag = ReadRichTag(text, i);
            if (tag.kind != RichTagKind::None) {
                style.Apply(tag);
                i += tag.length;
                continue;
            }
        }
        const char32_t cp = NextCodePoint(text, i);
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            endLine();
            continue;
        }
        const float size = style.Size();
        lineSize = std::max(lineSize, size);
        lineWidth += metrics.Advance(cp, size, style.Bold());
    }
    endLine();
    return {width, height};
}

} // namespace wg::ui
