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
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "game/ui/Base.h"

namespace wg {

template <class T>
class BaseSingleton : public Base {
public:
    // The registered object, or nullptr when there is none or it was destroyed.
    static T* GetInstance() {
        if (!s_instance || !s_instanceRef.IsAlive()) return nullptr;
        return s_instance;
    }

protected:
    BaseSingleton() = default;
    BaseSingleton(const BaseSingleton& other) : Base(other) {}

    void Awake() override {
        static const bool registered = [] {
            StaticState::RegisterReset(TextFormat::Concat("BaseSingleton<", T::kTypeName, ">"), [] {
                s_instance = nullptr;
                s_instanceRef = {};
            });
            return true;
        }();
        (void)registered;
        if (GetInstance() != nullptr && s_instance != this)
            Log::Error(TextFormat::Concat(gameObject().Name(), " dublicated."));
        s_instance = static_cast<T*>(this);
        s_instanceRef = GetObjectRef();
    }

    void OnDestroy() override {
        if (s_instance == this) {
            s_instance = nullptr;
            s_instanceRef = {};
        }
    }

private:
    static inline T* s_instance = nullptr;
    static inline ObjectRef s_instanceRef{};
};

} // namespace wg
