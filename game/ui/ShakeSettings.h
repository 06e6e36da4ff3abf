#pragma once
// How a position shake looks; set on the object that shakes.
#include <glm/glm.hpp>

namespace wg {

struct ShakeSettings {
    float duration = 0.0f; // seconds
    glm::vec3 strength{0.0f};
    int vibrato = 0;       // offsets per second
    bool fadeOut = false;  // offsets shrink towards the end
};

} // namespace wg
