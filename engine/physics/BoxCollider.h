#pragma once
// A box that raycasts can hit: centre and size in the object's local space, so it turns and scales
// with the object. Its layer is its object's layer.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace wg {

class BoxCollider : public Component {
    WG_COMPONENT(BoxCollider)
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f}; // a negative extent counts as its absolute value
    bool enabled = true;

    int Layer() const;
    // Enabled and on an object active in the hierarchy.
    bool IsQueryable() const;
};

} // namespace wg
