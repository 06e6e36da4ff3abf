#include "game/framework/SequenceManager.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"

namespace wg {

SequenceManager* SequenceManager::GetInstance() { return s_instanceRef.IsAlive() ? s_instance : nullptr; }

void SequenceManager::Awake() {
    static const bool registered = [] {
        StaticState::RegisterReset("SequenceManager.instance", [] {
            s_instance = nullptr;
            s_instanceRef = {};
        });
        return true;
    }();
    (void)registered;
    s_instance = this;
    s_instanceRef = GetObjectRef();
    gameObject().GetWorld().DontDestroyOnLoad(gameObject());
}

void SequenceManager::OnDestroy() {
    if (s_instance == this) {
        s_instance = nullptr;
        s_instanceRef = {};
    }
}

} // namespace wg
