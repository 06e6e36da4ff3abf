#pragma once
// An axis-aligned rectangle given by its lower-left corner and its size (y up).
#include <glm/glm.hpp>

namespace wg::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    float Width() const { return size.x; }
    float Height() const { return size.y; }
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    // Edges included, so that neighbouring rectangles leave no gap between them.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace wg::ui
