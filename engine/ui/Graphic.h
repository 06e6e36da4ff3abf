#pragma once
// Base of everything the interface draws (images, texts): a colour and whether the graphic takes
// pointer hits. Its area is the RectTransform on the same object; a graphic without one is never
// hit and has no size.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace wg::ui {

class RectTransform;

class Graphic : public Behaviour {
public:
    // Straight RGBA, 0..1; the alpha is what fades change.
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The colour's alpha times every canvas group above it: what a renderer draws.
    float EffectiveAlpha() const;
    // Whether a pointer at this screen point hits this graphic (ignores what lies above it).
    bool HitsScreenPoint(glm::vec2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

} // namespace wg::ui
