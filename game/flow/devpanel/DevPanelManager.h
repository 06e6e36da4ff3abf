#pragma once
// The developer tools' switchboard: opens the developer panel on its gesture (more than two
// fingers, or the D key), jumps to a chosen level, pauses and resumes the game.
//
// Off in a shipped game: the gesture works only when `isDebugPanelActive` is set, which the scene
// takes from the content's developer flag (tests and developer builds turn it on).
#include <cstdint>

#include "game/framework/BaseSingleton.h"

namespace wg {

class DevPanelManager : public BaseSingleton<DevPanelManager> {
    WG_COMPONENT(DevPanelManager)

public:
    DevPanelManager() = default;
    DevPanelManager(const DevPanelManager& other)
        : BaseSingleton(other), isDebugPanelActive(other.isDebugPanelActive) {}

    bool isDebugPanelActive = false;

    // The gesture holds this frame (raised every frame it holds; the panel shows once).
    bool IsNeedToRequestDebugPanelShow() const;
    // Plays template index `level` next, behind the splash. A pending level increase from an
    // unclaimed win is cleared first, so the chosen level is the one played.
    static void SelectLevel(int32_t level);
    static bool IsGamePaused();
    void PauseGame();
    void ResumeGame();
    // Every hideable in the loaded scenes, inactive ones included, starts listening.
    void InitDebugPanelHideables();
    void OnBeforeGenerationReset();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

} // namespace wg
