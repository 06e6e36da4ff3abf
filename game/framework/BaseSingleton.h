#pragma once
// A behaviour placed once in a scene and reached through T::GetInstance().
//
//   class CoinsManager : public BaseSingleton<CoinsManager> {
//       WG_COMPONENT(CoinsManager)
//   protected:
//       void Awake() override { BaseSingleton::Awake(); /* own wake-up */ }
//   };
//
// Registration happens on wake-up. A second object of the same class logs "<name> dublicated." and
// becomes the registered one; neither is destroyed. The slot reads as empty once the registered
// object is destroyed, never as a dangling pointer. Subclasses that override OnDestroy call
// BaseSingleton::OnDestroy() too.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/TextFormat.h"
#include "game/ui/Base.h"

namespace wg {

// The registration of one singleton class, whatever the class: the work is done once, out of
// line, instead of in every class's Awake.
struct SingletonSlot {
    Base* instance = nullptr;
    ObjectRef ref;
    bool resetRegistered = false;

    Base* Get() const { return instance && ref.IsAlive() ? instance : nullptr; }
    void Claim(Base& self, std::string_view typeName);
    void Release(const Base& self);
};

template <class T>
class BaseSingleton : public Base {
public:
    // The registered object, or nullptr when there is none or it was destroyed.
    static T* GetInstance() { return static_cast<T*>(s_slot.Get()); }

protected:
    BaseSingleton() = default;
    BaseSingleton(const BaseSingleton& other) : Base(other) {}

    void Awake() override { s_slot.Claim(*this, T::kTypeName); }
    void OnDestroy() override { s_slot.Release(*this); }

private:
    static inline SingletonSlot s_slot;
};

} // namespace wg
