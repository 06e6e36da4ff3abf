#pragma once
// A label on the interface. Its preferred size comes from the current text metrics, so layout
// code reads the same numbers in the headless build as under a renderer with real glyphs.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace wg::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic, public ILayoutElement {
    WG_COMPONENT(Text)

    Text() = default;
    Text(const Text&) = default;

    std::string text;
    std::string fontName;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // Width of the widest line and height of all lines, unwrapped.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
};

} // namespace wg::ui
