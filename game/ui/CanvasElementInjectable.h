#pragma once
// A screen element that receives scene references from the scene's injector (the in-game screens).
#include "game/framework/IInjectable.h"
#include "game/ui/CanvasElement.h"

namespace wg {

class CanvasElementInjectable : public CanvasElement, public IInjectable {
protected:
    CanvasElementInjectable() = default;
    CanvasElementInjectable(const CanvasElementInjectable& other) : CanvasElement(other) {}
};

} // namespace wg
