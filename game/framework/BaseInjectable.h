#pragma once
// Base of the scene behaviours (not screens) that receive references from the scene's injector.
// Concrete subclasses put WG_COMPONENT(Type) at their top.
#include "game/framework/IInjectable.h"
#include "game/ui/Base.h"

namespace wg {

class BaseInjectable : public Base, public IInjectable {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

protected:
    BaseInjectable() = default;
    BaseInjectable(const BaseInjectable& other) : Base(other) {}
};

} // namespace wg
