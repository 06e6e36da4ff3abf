#pragma once
// A picture on the interface: a sprite by name, tinted by the graphic's colour, optionally drawn
// only in part (a fill) for progress bars and radial timers.
#include <string>

#include "engine/ui/Graphic.h"

namespace wg::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts. Horizontal: Left, Right; vertical: Bottom, Top; radial fills count the
// corners or edges clockwise from the bottom (or the bottom-left corner) as 0..3.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

class Image : public Graphic {
    WG_COMPONENT(Image)

    Image() = default;
    Image(const Image&) = default;

    // Name of the sprite in the content; empty draws a plain rectangle in the colour.
    std::string spriteName;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Fraction drawn by a Filled image, always within 0..1 (a non-number reads as 0).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
};

} // namespace wg::ui
