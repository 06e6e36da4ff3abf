/*
 * Creates a renderer's private material on demand and decides whether it is drawn.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

namespace wg {

Material& Renderer::material() {
    if (HasInstanceMaterial()) return *_instance;
    _instance = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    _instance->SetName((sharedMaterial ? sharedMaterial->Name() : std::string()) + " (Instance)");
    // Makes HasInstanceMaterial true, so the next call returns this instance instead of copying
    // again.
    sharedMaterial = _instance;
    return *_instance;
}

bool Renderer::ShouldDraw() const {
    return enabled && sharedMaterial && gameObject().ActiveInHierarchy();
}

} // namespace wg
