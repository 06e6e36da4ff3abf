#pragma once
// Preferred sizes for the game's own layout groups. A component that knows how large it wants to
// be (a text) implements ILayoutElement; a LayoutElement component overrides that per axis.
#include "engine/core/Behaviour.h"

namespace wg {
class GameObject;
}

namespace wg::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float PreferredWidth() const = 0;
    virtual float PreferredHeight() const = 0;
};

class LayoutElement : public Behaviour, public ILayoutElement {
    WG_COMPONENT(LayoutElement)

    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    // A negative value leaves the axis to the object's other layout elements.
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    // The preferred size of `object` along one axis: an enabled LayoutElement's override when it
    // sets one, else the largest value of the object's other layout elements, else its rectangle's
    // size, else 0. `found` tells whether anything on the object answered.
    static float PreferredWidthOf(const GameObject& object, bool* found = nullptr);
    static float PreferredHeightOf(const GameObject& object, bool* found = nullptr);
};

} // namespace wg::ui
