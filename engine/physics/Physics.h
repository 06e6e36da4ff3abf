#pragma once
// Scene queries against the box colliders of the current world's loaded scenes.
#include <optional>

#include "engine/physics/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace wg {

class BoxCollider;

class Physics {
public:
    // The nearest collider on a layer of layerMask that the ray enters within maxDistance.
    // Colliders on inactive objects, disabled colliders and colliders the ray starts inside are
    // not hit. On equal distances the collider found first (scene order) wins. `hit` is written
    // only when something was hit.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);

    // Where the ray enters this one collider, ignoring its enabled flag and layer.
    static std::optional<RaycastHit> RaycastCollider(const Ray& ray, BoxCollider& collider,
                                                     float maxDistance);
};

} // namespace wg
