/*
 * Publishes the waking manager as the shared instance, keeps its object across scene loads and
 * withdraws it on destruction.
 */
#include "game/framework/SequenceManager.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"

namespace wg {

SequenceManager* SequenceManager::GetInstance() { return s_instance.Get(); }

void SequenceManager::Awake() {
    s_instance.Set(*this);
    gameObject().GetWorld().DontDestroyOnLoad(gameObject());
}

void SequenceManager::OnDestroy() {
    // Has no effect if another manager has taken the slot since.
    s_instance.Clear(*this);
}

} // namespace wg
