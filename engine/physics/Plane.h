#pragma once
// An infinite plane: points p with dot(normal, p) + distance = 0.
#include <cmath>

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"

namespace wg {

struct Plane {
    Plane(glm::vec3 normal_, glm::vec3 point)
        : normal(glm::length(normal_) > 0.0f ? glm::normalize(normal_) : glm::vec3(0, 1, 0)),
          distance(-glm::dot(normal, point)) {}

    glm::vec3 normal;
    float distance;

    // Distance along the ray to the plane; false when the ray is parallel to it or the plane lies
    // behind the origin (enter is then the signed distance, or 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = glm::dot(normal, ray.direction);
        if (std::abs(along) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = -(glm::dot(normal, ray.origin) + distance) / along;
        return enter >= 0.0f;
    }
};

} // namespace wg
