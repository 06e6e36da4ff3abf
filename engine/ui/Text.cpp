/*
 * Takes a label's preferred width and height from MeasureText, measuring the text afresh on each
 * call.
 */
#include "engine/ui/Text.h"

#include "engine/ui/TextMetrics.h"

namespace wg::ui {

float Text::PreferredWidth() const { return MeasureText(text, static_cast<float>(fontSize), richText, lineSpacing).x; }

float Text::PreferredHeight() const { return MeasureText(text, static_cast<float>(fontSize), richText, lineSpacing).y; }

} // namespace wg::ui
