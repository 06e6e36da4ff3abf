/*
 * Looks up the sprite names used by the settings and by the scene images in the atlas, stopping at
 * the first one missing. Only that name is described in the error text, which stays untouched when
 * the check succeeds.
 */
#include "game/ui/SpriteChecks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/presentation/GameSettings.h"

namespace wg {
namespace {

// Climbs the parents and puts each name in front, so "Icon" under "Panel" under "Canvas" reads
// "Canvas/Panel/Icon".
std::string PathOf(const GameObject& o) {
    std::string path = o.Name();
    for (const Transform* t = o.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

} // namespace

bool CheckSpriteNames(const World& world, const GameSettings& settings, const ui::SpriteAtlas& atlas, std::string& error) {
    const auto& colors = settings.colorSettings.colorMaterials;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (atlas.Find(colors[i].icon)) continue;
        error = TextFormat::Concat(Resources::Store().Describe(GameSettings::kAssetPath),
                                   ": field \"colorSettings.colorMaterials[", std::to_string(i),
                                   "].icon\": no sprite \"", colors[i].icon, "\" in the interface atlas");
        return false;
    }
    for (const ui::Image* image : world.FindObjectsOfType<ui::Image>(true)) {
        // An image that names no sprite passes, while a colour's icon above is looked up whatever
        // it holds.
        if (image->spriteName.empty() || atlas.Find(image->spriteName)) continue;
        error =
            TextFormat::Concat("scene object \"", PathOf(image->gameObject()), "\": image sprite \"", image->spriteName,
                               "\" is not in the interface atlas (content/ui/sprites.json lists what it holds)");
        return false;
    }
    return true;
}

} // namespace wg
