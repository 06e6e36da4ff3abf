#pragma once
// The main scene (build index 1), built in code the way the editor would lay it out: the flow
// managers, the pointer input, the camera and the scene effects, the board with its level play
// controllers and slide input, and the canvas with the touch area and the start screen. Editor
// values come from MainSceneSettings and the other settings assets.
//
// Screens not built yet (HUD, coins display, win and fail screens, splash) have no object here;
// their events simply have no listener.
namespace wg {

class World;
struct Scene;

namespace MainScene {
constexpr int kBuildIndex = 1;
// Registers the builder under kBuildIndex; load it with World::LoadScene(Async).
void Register(World& world);
void Build(World& world, Scene& scene);
// What the scene loader raises after the main scene loaded; the main scene raises it itself when
// it runs alone, as it does until the loading scene exists.
void RaiseLoadedAfterSplash();
} // namespace MainScene

} // namespace wg
