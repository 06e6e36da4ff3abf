#pragma once
// What every drawn component shares: a material and whether it is drawn. The renderer back end only
// reads these after the frame; game code writes them.
//
// sharedMaterial may be shared by many renderers: a change to it shows on all of them. material()
// gives this renderer its own copy on first use and keeps returning it, as long as nobody assigns
// another sharedMaterial.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace wg {

class Renderer : public Component {
public:
    MaterialPtr sharedMaterial;
    bool enabled = true;
    // Draw order among transparent renderers: higher draws later (on top).
    int sortingOrder = 0;

    // This renderer's own instance of its material, made on first use as a copy of
    // sharedMaterial (an empty material when there is none) and put in sharedMaterial's place.
    Material& material();
    // True when sharedMaterial is the instance that material() made.
    bool HasInstanceMaterial() const { return _instance && sharedMaterial == _instance; }

    // Enabled, on an object active in the hierarchy and with a material to draw with.
    bool ShouldDraw() const;

protected:
    Renderer() = default;
    // A copy shares the original's current material (even an instance) and makes its own
    // instance only when asked, as a fresh object would.
    Renderer(const Renderer& other)
        : Component(other), sharedMaterial(other.sharedMaterial), enabled(other.enabled),
          sortingOrder(other.sortingOrder) {}

private:
    MaterialPtr _instance;
};

} // namespace wg
