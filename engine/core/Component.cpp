/*
 * Lookups that go through other objects: a component reaches its owner, a clone map swaps template
 * pointers for their copies, and a handle resolves through the current world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wg {

Transform& Component::transform() const { return _gameObject->transform(); }
// Unlike transform(), this works before Attach has set the owner.
ObjectRef Component::GetObjectRef() const { return _gameObject ? _gameObject->Ref() : ObjectRef{}; }

GameObject* CloneMap::Map(GameObject* original) const {
    void* copy = Find(original);
    return copy ? static_cast<GameObject*>(copy) : original;
}

void* CloneMap::Find(const void* original) const {
    if (!original) return nullptr;
    const auto it = _copies.find(original);
    return it == _copies.end() ? nullptr : it->second;
}

bool ObjectRef::IsAlive() const { return Get() != nullptr; }

GameObject* ObjectRef::Get() const {
    // Generation 0 refers to nothing, so no world is asked.
    if (generation == 0) return nullptr;
    World* w = World::Current();
    return w ? w->Resolve(*this) : nullptr;
}

} // namespace wg
