#pragma once
// The loading scene (build index 0), the first the game opens: a full-screen canvas over
// everything with the game's name and the loading bar, and the ScreenLoader that loads the main
// scene on top of it and removes the loading screen once the bar is full. Values come from
// LoadingSceneSettings.
namespace wg {

class World;
struct Scene;

namespace LoadingScene {
constexpr int kBuildIndex = 0;
// Draws above the main scene's canvas while both are loaded.
constexpr int kSortingOrder = 100;
void Register(World& world);
void Build(World& world, Scene& scene);
} // namespace LoadingScene

} // namespace wg
