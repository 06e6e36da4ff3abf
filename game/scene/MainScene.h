#pragma once
// The main scene (build index 1), built in code the way the editor would lay it out: the flow
// managers, the pointer input, the camera and the scene effects, the board with its level play
// controllers and slide input, and the canvas with the touch area and every screen (MainSceneUi).
// Editor values come from MainSceneSettings, ScreenSettings and the other settings assets.
#include <functional>

namespace wg {

class World;
struct Scene;

namespace MainScene {
constexpr int kBuildIndex = 1;
// Runs after the scene's objects exist and before any of them wakes: a tool that must hear the
// board's events before the game's own listeners subscribes here.
using BuiltHook = std::function<void(World&, Scene&)>;
// Registers the builder under kBuildIndex; load it with World::LoadScene(Async).
void Register(World& world, BuiltHook onBuilt = {});
void Build(World& world, Scene& scene);
} // namespace MainScene

} // namespace wg
