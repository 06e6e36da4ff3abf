#pragma once
// Sits on the root object of the UI canvas. On wake-up it subscribes every screen element below
// it exactly once, and leaves them all hidden whatever their state in the scene as designed; when
// it is destroyed it unsubscribes them. It also maps world points (a jelly on the board, a merge
// point) onto the canvas, so interface effects can start where something happened.
//
// Build the canvas tree before the manager wakes: in a scene, objects wake after the scene's
// builder returns; outside one, add the manager after the elements.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "game/ui/Base.h"

namespace wg {

class Camera;
class CanvasElement;
namespace ui {
class Canvas;
class RectTransform;
} // namespace ui

class CanvasManager : public Base {
    WG_COMPONENT(CanvasManager)

public:
    CanvasManager() = default;
    // A copy collects its own elements when it wakes.
    CanvasManager(const CanvasManager& other) : Base(other) {}

    ui::Canvas* Canvas() const;
    ui::RectTransform* CanvasRectTransform() const;
    // Every element below the root, inactive ones included, in hierarchy order; those destroyed
    // since are left out.
    std::vector<CanvasElement*> CanvasElements() const;

    // The canvas world position at which `point` is seen through `camera`: viewport position
    // times the canvas size and scale (screen pixels for a screen canvas).
    glm::vec3 GetRectWorldSpacePositionFromWorldSpacePoint(const Camera& camera, glm::vec3 point) const;
    // A point behind the camera would project to a mirrored viewport position; it is moved along
    // the view direction to just in front of the camera plane (1% of its distance behind it).
    static glm::vec3 FixWorldSpacePositionOnCameraPlane(glm::vec3 position, const Camera& camera);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Element {
        CanvasElement* element;
        ObjectRef object;
    };

    ui::Canvas* _canvas = nullptr;
    ui::RectTransform* _rectTransform = nullptr;
    std::vector<Element> _canvasElements;
};

} // namespace wg
