/*
 * Brings up what the game needs before a scene runs and takes it down again. Settings load first,
 * then the service objects are created in the world, then tweens and pools are set up; the first
 * failing step ends the run with its message in the result. Static state set here outlives the
 * world's objects, which is why teardown is a separate call.
 */
#include "game/framework/Startup.h"

#include "engine/core/World.h"
#include "game/framework/ApplicationManager.h"
#include "game/framework/CorvakLogManager.h"
#include "game/framework/CorvakLogTypeSettings.h"
#include "game/framework/PoolsManager.h"
#include "game/framework/SequenceManager.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/framework/TweenManager.h"
#include "game/presentation/FogSettings.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/PresentationSettings.h"
#include "game/scene/MainSceneSettings.h"
#include "game/scene/ScreenSettings.h"
#include "game/board/input/SlideInputSettings.h"

namespace wg {
namespace AutoLoader {
namespace {

// Every settings type the game reads; one file each under content/settings/.
std::vector<SettingsAssetManager::Entry> SettingsTypes() {
    return {
        SettingsAssetManager::EntryOf<GameSettings>(),
        SettingsAssetManager::EntryOf<CorvakLogTypeSettings>(),
        SettingsAssetManager::EntryOf<FogSettings>(),
        SettingsAssetManager::EntryOf<PresentationSettings>(),
        SettingsAssetManager::EntryOf<MainSceneSettings>(),
        SettingsAssetManager::EntryOf<ScreenSettings>(),
        SettingsAssetManager::EntryOf<SlideInputSettings>(),
    };
}

template <class T>
void CreateService(World& world) {
    GameObject& object = world.CreateObject(std::string(T::kTypeName));
    object.AddComponent<T>(); // wakes now and keeps its object across scene loads
}

} // namespace

StartupResult LoadAutoLoadableObjects(World& world) {
    StartupResult result;
    // Settings first: a bad file stops start-up before anything else exists.
    if (!SettingsAssetManager::Initialize(SettingsTypes(), result.error)) return result;
    // From here on something exists outside the result, so a later failure has to unload before
    // returning, while a settings failure above returns directly.
    CreateService<ApplicationManager>(world);
    CreateService<SequenceManager>(world);
    CreateService<CorvakLogManager>(world);
    TweenManager::Initialize(world);
    if (!PoolsManager::Initialize(world, result.error)) {
        // The result still has ok at its default of false, and error was handed to the pool
        // set-up. Unloading does not destroy the service objects created above; they stay in the
        // world.
        UnloadAutoLoadableObjects();
        return result;
    }
    result.ok = true;
    return result;
}

// Also runs after a failed pool set-up, so PoolsManager::Shutdown is called even when its
// Initialize returned false.
void UnloadAutoLoadableObjects() {
    TweenManager::Shutdown();
    PoolsManager::Shutdown();
    SettingsAssetManager::Clear();
    CorvakLogManager::SetShownTypes({});
}

} // namespace AutoLoader
} // namespace wg
