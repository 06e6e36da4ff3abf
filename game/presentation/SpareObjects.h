#pragma once
// Idle copies of templates that play makes and drops often (the rocket's model and its burst),
// kept inactive under one holder object and handed out again, so arming, flying and bursting reuse
// objects instead of making and destroying them in the middle of a turn. The lists belong to one
// world: they are forgotten when the world's static state is reset.
#include "engine/core/ObjectRef.h"

namespace wg {

class GameObject;
class Transform;

class SpareObjects {
public:
    // An idle copy of `source` made active under `parent` (its local placement is the caller's to
    // set), or a new copy when none waits.
    static GameObject& Take(const GameObject& source, Transform* parent);
    // `copy`, made from `source`, waits inactive for the next Take; it is destroyed instead when
    // `source` is gone.
    static void Give(ObjectRef source, GameObject& copy);
    // Copies of `source` made now, at a quiet moment, until `count` wait.
    static void Prepare(const GameObject& source, int count);
    static int IdleCount(const GameObject& source);
};

} // namespace wg
