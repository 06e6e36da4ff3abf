#pragma once
// Turns the frame's touches into pointer events on interface objects (see PointerHandlers.h for
// who receives what). It runs with the input components, before the input manager and the other
// behaviours, so they see the frame's UI callbacks already delivered.
//
// One event system per world does the work: the first one enabled. Each pointer id is followed on
// its own, so two fingers press, drag and release independently.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiRaycaster.h"

namespace wg {
struct Touch;
}

namespace wg::ui {

class EventSystem : public Behaviour {
    WG_COMPONENT(EventSystem)

    EventSystem();
    EventSystem(const EventSystem& other);

    // Distance in screen pixels a press must move before it becomes a drag.
    float dragThreshold = 10.0f;

    // The event system of the current world, or nullptr.
    static EventSystem* Current();

    // Hits at the point, topmost first (a scratch list, valid until the next call).
    const std::vector<UiRaycastHit>& RaycastAll(glm::vec2 screenPoint);
    // Whether a graphic of the interface is under the pointer (the current pointer position when
    // pointerId is negative).
    bool IsPointerOverGameObject(int pointerId = -1);
    // The press data of a pointer that is down on the interface, or nullptr.
    const PointerEventData* PointerData(int pointerId) const;

protected:
    UpdatePhase Phase() const override { return UpdatePhase::Input; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pointer {
        PointerEventData data;
        glm::vec2 lastDragPosition{0.0f};
        bool seen = false; // still among the touches this frame
    };

    Pointer* Find(int pointerId);
    void Press(const Touch& touch);
    void Move(Pointer& p, glm::vec2 position);
    void Release(Pointer& p, glm::vec2 position, bool canceled);

    std::vector<Pointer> _pointers;
    std::vector<UiRaycastHit> _hits;
};

} // namespace wg::ui
