#pragma once
// Where a block or jelly is placed: the parent it hangs under and its position there.
#include <glm/glm.hpp>

namespace wg {

class Transform;

struct PositionProvider {
    Transform* transform = nullptr;
    glm::vec3 localPosition{0.0f};
};

} // namespace wg
