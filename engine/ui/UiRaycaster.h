#pragma once
// Which interface graphics lie under a screen point, in the order they are drawn. Canvases draw
// by sorting order; inside a canvas, the hierarchy draws depth first, so later siblings and
// deeper children are on top. Inactive objects, disabled graphics, graphics that are not raycast
// targets and subtrees of canvas groups that do not block raycasts are never hit.
#include <vector>

#include <glm/glm.hpp>

namespace wg {
class GameObject;
class World;
} // namespace wg

namespace wg::ui {

class Canvas;
class Graphic;

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    int canvasRank = 0; // position of its canvas among the world's canvases, bottom first
    int depth = 0;      // draw position inside its canvas
};

namespace UiRaycaster {

// Every hit at the point, topmost first.
void RaycastAll(const World& world, glm::vec2 screenPoint, std::vector<UiRaycastHit>& out);
// The object of the topmost hit, or nullptr.
GameObject* RaycastTop(const World& world, glm::vec2 screenPoint);
// Every active, enabled graphic of the canvas in draw order (for a renderer).
void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out);

} // namespace UiRaycaster
} // namespace wg::ui
