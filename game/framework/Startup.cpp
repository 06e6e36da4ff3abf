#include "game/framework/Startup.h"

#include "engine/core/World.h"
#include "game/framework/ApplicationManager.h"
#include "game/framework/CorvakLogManager.h"
#include "game/framework/PoolsManager.h"
#include "game/framework/SequenceManager.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/framework/TweenManager.h"

namespace wg {
namespace AutoLoader {
namespace {

template <class T>
void CreateService(World& world) {
    GameObject& object = world.CreateObject(std::string(T::kTypeName));
    object.AddComponent<T>(); // wakes now and keeps its object across scene loads
}

} // namespace

StartupResult LoadAutoLoadableObjects(World& world, const std::vector<SettingsAssetManager::Entry>& settingsTypes) {
    StartupResult result;
    // Settings first: a bad file stops start-up before anything else exists.
    if (!SettingsAssetManager::Initialize(settingsTypes, result.error)) return result;
    CreateService<ApplicationManager>(world);
    CreateService<SequenceManager>(world);
    CreateService<CorvakLogManager>(world);
    TweenManager::Initialize(world);
    if (!PoolsManager::Initialize(world, result.error)) {
        UnloadAutoLoadableObjects();
        return result;
    }
    result.ok = true;
    return result;
}

void UnloadAutoLoadableObjects() {
    TweenManager::Shutdown();
    PoolsManager::Shutdown();
    SettingsAssetManager::Clear();
    CorvakLogManager::SetShownTypes({});
}

} // namespace AutoLoader
} // namespace wg
