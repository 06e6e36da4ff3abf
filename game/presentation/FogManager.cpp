/*
 * Copies the configured fog into the global render settings on each entry to the game state,
 * overwriting what the scene had there.
 */
#include "game/presentation/FogManager.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameEvents.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/FogSettings.h"

namespace wg {

void FogManager::Awake() {
    Base::Awake();
    // Fills only an empty pointer, so settings placed on the scene object win. If the lookup
    // yields nothing, ApplyGameFog reports it on each entry.
    if (!settings) settings = SettingsAssetManager::GetSettingsAsset<FogSettings>();
    GameEvents::EnterGameState.Subscribe<&FogManager::OnEnterGameState>(this);
}

void FogManager::OnDestroy() {
    GameEvents::EnterGameState.Unsubscribe<&FogManager::OnEnterGameState>(this);
    Base::OnDestroy();
}

void FogManager::ApplyGameFog() {
    if (!settings) {
        // The asset manager has already said why it could not load them.
        Log::Error(TextFormat::Concat(gameObject().Name(),
                                      ": FogManager has no fog settings; the scene fog is left as it is"));
        return;
    }
    // Each field but saveInEditor is copied; a new fog field must be added here to have an effect.
    const FogSettings::FogConfig& config = settings->gameFog;
    SceneFog& fog = RenderSettings::Fog();
    fog.enabled = config.isEnabled;
    fog.mode = config.mode;
    fog.color = config.color;
    fog.density = config.density;
    fog.startDistance = config.startDistance;
    fog.endDistance = config.endDistance;
}

} // namespace wg
