#pragma once
#include <glm/glm.hpp>

namespace wg {

class BoxCollider;
class Transform;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // world-space unit normal of the face that was hit
    float distance = 0.0f;

    Transform* transform() const;
};

} // namespace wg
