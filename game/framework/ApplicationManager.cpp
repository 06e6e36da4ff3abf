/*
 * Forwards engine callbacks to the framework's static events, with the pause methods optionally
 * changing the time scale first. Waking publishes the instance, keeps the object across scene
 * loads and hooks the scene callback, which destruction undoes.
 */
#include "game/framework/ApplicationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace wg {

ApplicationManager* ApplicationManager::GetInstance() { return s_instance.Get(); }

void ApplicationManager::Awake() {
    s_instance.Set(*this);
    World& world = gameObject().GetWorld();
    world.DontDestroyOnLoad(gameObject());
    _sceneLoadedCallback = world.AddSceneLoadedCallback([](Scene&, LoadSceneMode) { Events::SceneLoaded.Call(); });
}

void ApplicationManager::Update() { Events::OnUpdate.Call(); }

void ApplicationManager::OnDestroy() {
    // An id of 0 means no callback is registered.
    if (_sceneLoadedCallback != 0) gameObject().GetWorld().RemoveSceneLoadedCallback(_sceneLoadedCallback);
    _sceneLoadedCallback = 0;
    s_instance.Clear(*this);
}

// Focus and pause carry opposite flags and are not merged, so one interruption that reports both
// raises ApplicationPaused twice.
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
    // Set before the event, so subscribers already see the running scale. An earlier scale such as
    // 0.5 is not restored.
    if (isNeedToChangeTimeScale) gameObject().GetWorld().Time().timeScale = 1.0f;
    Events::ApplicationResumed.Call();
}

} // namespace wg
