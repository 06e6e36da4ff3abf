#pragma once
// The main scene (build index 1), built in code the way the editor would lay it out: the flow
// managers, the pointer input, the camera and the scene effects, the board with its level play
// controllers and slide input, and the canvas with the touch area and every screen (MainSceneUi).
// Editor values come from MainSceneSettings, ScreenSettings and the other settings assets.
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "game/framework/SettingsAssetManager.h"

namespace wg {

class World;
struct Scene;

namespace MainScene {
constexpr int kBuildIndex = 1;
// Runs after the scene's objects exist and before any of them wakes: a tool that must hear the
// board's events before the game's own listeners subscribes here.
using BuiltHook = InplaceFunction<void(World&, Scene&)>;
// Registers the builder under kBuildIndex; load it with World::LoadScene(Async).
void Register(World& world, BuiltHook onBuilt = {});
void Build(World& world, Scene& scene);
// Every settings type the game reads at start-up, one file each under content/settings/; a
// program that builds this scene passes it to AutoLoader::LoadAutoLoadableObjects.
std::vector<SettingsAssetManager::Entry> SettingsTypes();
} // namespace MainScene

} // namespace wg
