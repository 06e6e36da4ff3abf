/*
 * Holds one idle and one game state and moves between them: waking enters idle, the post-load
 * scene event enters the game state, and quitting returns to idle.
 */
#include "game/flow/GlobalGameManager.h"

#include "engine/core/Log.h"
#include "game/flow/GlobalEvents.h"

namespace wg {

void GlobalGameManager::Awake() {
    BaseSingleton::Awake();
    states.clear();
    states.push_back(std::make_unique<GlobalGameManagerStateIdle>());
    states.push_back(std::make_unique<GlobalGameManagerStateGame>(*this));
    ChangeState<GlobalGameManagerStateIdle>();
    GlobalEvents::ScenePostLoadedAfterSplash.Subscribe<&GlobalGameManager::OnScenePostLoadedAfterSplash>(this);
}

void GlobalGameManager::OnDestroy() {
    GlobalEvents::ScenePostLoadedAfterSplash.Unsubscribe<&GlobalGameManager::OnScenePostLoadedAfterSplash>(this);
    BaseSingleton::OnDestroy();
}

void GlobalGameManager::Update() {
    // The cast gives null for a state without OnUpdate, such as idle, and for no current state at
    // all.
    if (auto* updatable = dynamic_cast<IGlobalStateUpdatable*>(currentState)) updatable->OnUpdate();
}

void GlobalGameManager::OnScenePostLoadedAfterSplash() { ChangeState<GlobalGameManagerStateGame>(); }

void GlobalGameManager::OnApplicationQuit() { ChangeState<GlobalGameManagerStateIdle>(); }

GlobalGameManager::IGlobalState* GlobalGameManager::FindState(const std::type_info& type) const {
    for (const auto& state : states) {
        IGlobalState& candidate = *state;
        // typeid on the reference yields the object's real type, and the exact match is what makes
        // the static_cast in GetState valid.
        if (typeid(candidate) == type) return &candidate;
    }
    Log::Error(std::string("GlobalGameManager: no state of type ") + type.name());
    return nullptr;
}

} // namespace wg
