#include "game/framework/ApplicationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace wg {

ApplicationManager* ApplicationManager::GetInstance() { return s_instanceRef.IsAlive() ? s_instance : nullptr; }

void ApplicationManager::Awake() {
    static const bool registered = [] {
        StaticState::RegisterReset("ApplicationManager.instance", [] {
            s_instance = nullptr;
            s_instanceRef = {};
        });
        return true;
    }();
    (void)registered;
    s_instance = this;
    s_instanceRef = GetObjectRef();
    World& world = gameObject().GetWorld();
    world.DontDestroyOnLoad(gameObject());
    _sceneLoadedCallback = world.AddSceneLoadedCallback([](Scene&, LoadSceneMode) { Events::SceneLoaded.Call(); });
}

void ApplicationManager::Update() { Events::OnUpdate.Call(); }

void ApplicationManager::OnDestroy() {
    if (_sceneLoadedCallback != 0) gameObject().GetWorld().RemoveSceneLoadedCallback(_sceneLoadedCallback);
    _sceneLoadedCallback = 0;
    if (s_instance == this) {
        s_instance = nullptr;
        s_instanceRef = {};
    }
}

void ApplicationManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Resumed();
    else Paused();
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (paused) Paused();
    else Resumed();
}

void ApplicationManager::Paused() {
    if (isNeedToChangeTimeScale) gameObject().GetWorld().Time().timeScale = 0.0f;
    Events::ApplicationPaused.Call();
}

void ApplicationManager::Resumed() {
    if (isNeedToChangeTimeScale) gameObject().GetWorld().Time().timeScale = 1.0f;
    Events::ApplicationResumed.Call();
}

} // namespace wg
