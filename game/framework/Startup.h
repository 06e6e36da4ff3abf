#pragma once
// The application's start-up step: run once, before the first scene loads. It loads the settings
// assets the program names (stopping at the first bad file; the main scene lists the game's own in
// MainScene::SettingsTypes()), then creates the persistent services (ApplicationManager,
// SequenceManager, CorvakLogManager, each on its own object named after it and kept across scene
// loads), sets up the tween engine (TweenManager) and builds the pool registry (PoolsManager).
//
//   StartupResult started = AutoLoader::LoadAutoLoadableObjects(world, MainScene::SettingsTypes());
//   if (!started) { std::fprintf(stderr, "%s\n", started.error.c_str()); return 1; }
//
// The library never exits; the program decides what a failure means.
#include <string>
#include <vector>

#include "game/framework/SettingsAssetManager.h"

namespace wg {

class World;

struct StartupResult {
    bool ok = false;
    // One line naming the file, the field and the reason, when not ok.
    std::string error;
    explicit operator bool() const { return ok; }
};

namespace AutoLoader {
// Reads one settings file for each of `settingsTypes`, under content/settings/.
StartupResult LoadAutoLoadableObjects(World& world, const std::vector<SettingsAssetManager::Entry>& settingsTypes);
// Undoes what start-up did outside the world: event subscriptions, pools, loaded settings and the
// service slots. The world's own objects go with the world.
void UnloadAutoLoadableObjects();
} // namespace AutoLoader

} // namespace wg
