/*
 * Tells raycasts which layer a box is on and whether it, and its object, can currently be hit.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace wg {

int BoxCollider::Layer() const { return gameObject().Layer(); }

bool BoxCollider::IsQueryable() const {
    return enabled && !IsDestroyRequested() && gameObject().ActiveInHierarchy() &&
           !gameObject().IsDestroyRequested();
}

} // namespace wg
