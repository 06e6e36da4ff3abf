/*
 * Binds the default-constructed service to the loaded asset's jelly record, or to one shared
 * all-zero record when no asset is loaded.
 */
#include "game/presentation/GameStaticDataService.h"

#include "engine/core/Log.h"
#include "game/framework/SettingsAssetManager.h"

namespace wg {
namespace {
const GameSettings::JellySettings& Settings() {
    if (const GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>())
        return settings->jellySettings;
    Log::Error("GameStaticDataService: no GameSettings asset; every jelly value reads as 0.");
    // Static because the service keeps a pointer to it.
    static const GameSettings::JellySettings none{};
    return none;
}
} // namespace

GameStaticDataService::GameStaticDataService() : _jellySettings(&Settings()) {}

} // namespace wg
