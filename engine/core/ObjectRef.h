#pragma once
// A weak reference to a scene object: a slot and a generation in the world's object table. It
// reads as dead once the object is destroyed, even if the slot is reused.
#include <cstdint>

namespace wg {

class GameObject;

struct ObjectRef {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 never names a live object

    bool IsNull() const { return generation == 0; }
    // False once the object was destroyed (or the world that made it is gone).
    bool IsAlive() const;
    // The object, or nullptr when it is no longer alive.
    GameObject* Get() const;
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

} // namespace wg
