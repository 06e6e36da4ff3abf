#pragma once
// Start-up check that every picture the content names is in the interface atlas: the goal icon
// of each colour of the game settings and the sprite of every image in the loaded scenes
// (inactive screens included). A drawn frame would show a missing one as a plain rectangle;
// start-up refuses it instead, with one line naming where the name came from.
#include <string>

namespace wg {
class World;
struct GameSettings;
namespace ui {
class SpriteAtlas;
}

bool CheckSpriteNames(const World& world, const GameSettings& settings, const ui::SpriteAtlas& atlas, std::string& error);

} // namespace wg
