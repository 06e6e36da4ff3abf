#pragma once
// The screens under the main scene's canvas, built the way the editor would lay them out, with
// the values of ScreenSettings. Drawn (and hit) in this order, later on top: the start screen's
// prompt, the in-game screen, the play-only screen, the tutorial hint, the result stamps, the win
// and fail screens, the coins counter and its fly-in layer, and the splash cover.
namespace wg {

class GameObject;
class World;
struct ScreenSettings;

namespace MainSceneUi {
void BuildScreens(World& world, GameObject& canvas, const ScreenSettings& settings);
} // namespace MainSceneUi

} // namespace wg
