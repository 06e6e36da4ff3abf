#pragma once
// What a pointer handler is told about the pointer. Positions are screen pixels, origin at the
// lower-left corner, y up.
#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"

namespace wg {
class GameObject;
}

namespace wg::ui {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    // In drag events: movement since the previous drag event (since the press for the first one),
    // so a drag's deltas add up to the distance moved. Zero in the other events.
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The object that received the press (the handler of pointer down, else of click), if any.
    ObjectRef pointerPress;
    // The object that receives the drag events, if any.
    ObjectRef pointerDrag;
    // The topmost graphic's object under the pointer when the event was raised.
    ObjectRef pointerCurrentRaycast;
    bool dragging = false;
    // Still a click if released over the press object.
    bool eligibleForClick = false;

    GameObject* PressedObject() const { return pointerPress.Get(); }
};

} // namespace wg::ui
