#pragma once
// Decorations a renderer adds to the text on the same object: an outline around every glyph and
// a drop shadow beneath it, in the candy style of chunky, readable labels. They change neither
// the text's size nor its layout.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace wg::ui {

class Outline : public Behaviour {
    WG_COMPONENT(Outline)

    Outline() = default;
    Outline(const Outline&) = default;

    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Thickness in canvas units; a renderer caps it at what its glyph atlas can draw.
    float effectDistance = 4.0f;
};

class Shadow : public Behaviour {
    WG_COMPONENT(Shadow)

    Shadow() = default;
    Shadow(const Shadow&) = default;

    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    // Offset of the shadow in canvas units, y up (so (0, -6) drops it below).
    glm::vec2 effectDistance{0.0f, -6.0f};
};

} // namespace wg::ui
