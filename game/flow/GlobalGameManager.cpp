#include "game/flow/GlobalGameManager.h"

#include "engine/core/Log.h"
#include "game/flow/GlobalEvents.h"

namespace wg {

void GlobalGameManager::Awake() {
    BaseSingleton::Awake();
    states.clear();
    states.emplace(std::type_index(typeid(GlobalGameManagerStateIdle)), std::make_unique<GlobalGameManagerStateIdle>());
    states.emplace(std::type_index(typeid(GlobalGameManagerStateGame)),
                   std::make_unique<GlobalGameManagerStateGame>(*this));
    ChangeState<GlobalGameManagerStateIdle>();
    GlobalEvents::ScenePostLoadedAfterSplash.Subscribe<&GlobalGameManager::OnScenePostLoadedAfterSplash>(this);
}

void GlobalGameManager::OnDestroy() {
    GlobalEvents::ScenePostLoadedAfterSplash.Unsubscribe<&GlobalGameManager::OnScenePostLoadedAfterSplash>(this);
    BaseSingleton::OnDestroy();
}

void GlobalGameManager::Update() {
    if (auto* updatable = dynamic_cast<IGlobalStateUpdatable*>(currentState)) updatable->OnUpdate();
}

void GlobalGameManager::OnScenePostLoadedAfterSplash() { ChangeState<GlobalGameManagerStateGame>(); }

void GlobalGameManager::OnApplicationQuit() { ChangeState<GlobalGameManagerStateIdle>(); }

void GlobalGameManager::ReportUnknownState(const char* type) const {
    Log::Error(std::string("GlobalGameManager: no state of type ") + type);
}

} // namespace wg
