#pragma once
// A half-line: an origin and a unit direction. A zero direction stays zero (and hits nothing).
#include <glm/glm.hpp>

namespace wg {

struct Ray {
    Ray() = default;
    Ray(glm::vec3 origin_, glm::vec3 direction_) : origin(origin_), direction(Normalized(direction_)) {}

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalized(glm::vec3 v) {
        const float len = glm::length(v);
        return len > 0.0f ? v / len : glm::vec3(0.0f);
    }
};

} // namespace wg
