#pragma once
// An input component: reads a pointer device and publishes its readings to InputManager's static
// fields once per frame, in the input phase (before the input manager). Exactly one should be
// enabled in the main scene. Concrete components put WG_COMPONENT(Type) at their top.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace wg {

class SmartInput : public Behaviour {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    virtual bool IsPointerDown() = 0;
    // Reading may consume: each drag is reported once.
    virtual bool IsDraging() = 0;
    virtual float GetHorizontal() = 0;
    virtual float GetVertical() = 0;
    // Screen pixels, origin lower-left.
    virtual glm::vec2 GetPointerPosition() = 0;

    // Writes, in this order: pointer down, dragging, horizontal, vertical, pointer position.
    virtual void UpdateInputManagerFields();

protected:
    SmartInput() = default;
    SmartInput(const SmartInput& other) : Behaviour(other) {}

    void Update() override { UpdateInputManagerFields(); }
    UpdatePhase Phase() const override { return UpdatePhase::Input; }
};

} // namespace wg
