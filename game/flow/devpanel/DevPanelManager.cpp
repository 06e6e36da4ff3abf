/*
 * Watches for the gesture that opens the developer panel and carries out level jumps and pauses.
 * The time scale is the only record of a pause: IsGamePaused() reads it back, and the hideables
 * subscribed in Awake follow through events.
 */
#include "game/flow/devpanel/DevPanelManager.h"

#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/devpanel/DevPanelHideable.h"
#include "game/framework/Events.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsX.h"

namespace wg {

void DevPanelManager::Awake() {
    BaseSingleton::Awake();
    // Finds only the hideables that exist now; one created later must subscribe itself or wait for
    // another call.
    InitDebugPanelHideables();
    GameEvents::BeforeGenerationReset.Subscribe<&DevPanelManager::OnBeforeGenerationReset>(this);
}

void DevPanelManager::OnDestroy() {
    GameEvents::BeforeGenerationReset.Unsubscribe<&DevPanelManager::OnBeforeGenerationReset>(this);
    BaseSingleton::OnDestroy();
}

void DevPanelManager::Update() {
    if (IsNeedToRequestDebugPanelShow()) Events::RequestDebugPanelShow.Call();
}

bool DevPanelManager::IsNeedToRequestDebugPanelShow() const {
    if (!isDebugPanelActive) return false;
    // Touches that ended this frame are still listed, but are no longer on the screen.
    int held = 0;
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Input::GetTouch(i).IsHeld()) ++held;
    // Three listed touches of which one has just ended count as two, which is not enough.
    return held > 2 || Input::GetKeyDown(KeyCode::D);
}

void DevPanelManager::SelectLevel(int32_t level) {
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    GlobalGameManager::GlobalGameManagerStateGame* game = manager ? manager->GetGameState() : nullptr;
    // Checked before anything is stored, so a jump that cannot start leaves the player's progress
    // untouched.
    if (!game) {
        Log::Error(TextFormat::Concat("DevPanelManager: no game state manager, level ", std::to_string(level + 1),
                                      " cannot start"));
        return;
    }
    {
        // One commit: a reload never sees the new level with the old win still pending.
        PrefsCommitScope commit;
        // The key holds levels completed, which equals the zero-based index of the next level:
        // storing 4 makes GetLevel() return 5, whose list index is 4.
        PlayerPrefs::SetInt(PrefsKeysGame::LevelKey, level);
        PrefsX::SetBool(PrefsKeysGame::RequestLevelIncreaseKey, false);
    }
    game->ResetGameWithSplash();
}

bool DevPanelManager::IsGamePaused() { return Time::TimeScale() < 0.1f; }

void DevPanelManager::PauseGame() {
    // The scale changes before the event, so listeners already see the game as paused; ResumeGame
    // keeps the same order.
    Time::SetTimeScale(0.0f);
    Events::DebugPanelRequestPause.Call();
}

void DevPanelManager::ResumeGame() {
    // Returns to normal speed whatever the scale was before the pause.
    Time::SetTimeScale(1.0f);
    Events::DebugPanelRequestResume.Call();
}

void DevPanelManager::InitDebugPanelHideables() {
    for (DevPanelHideable* hideable : World::Current()->FindObjectsOfType<DevPanelHideable>(true))
        hideable->OnSubscribe();
}

void DevPanelManager::OnBeforeGenerationReset() {
    // Every reset ends a pause from the panel.
    if (IsGamePaused()) ResumeGame();
}

} // namespace wg
