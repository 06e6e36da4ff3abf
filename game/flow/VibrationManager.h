#pragma once
// Haptic feedback for game events, behind the player's vibration switch (stored "vibro": on only
// when it is exactly 1, on when absent). The switch is read at every use; nothing is cached.
#include "engine/haptics/HapticPreset.h"
#include "game/framework/BaseSingleton.h"

namespace wg {

class VibrationManager : public BaseSingleton<VibrationManager> {
    WG_COMPONENT(VibrationManager)

public:
    VibrationManager() = default;
    VibrationManager(const VibrationManager& other)
        : BaseSingleton(other), continiousRigidImpactDelay(other.continiousRigidImpactDelay) {}

    static bool IsVibrationEnabled();
    // Stores 0 when on, else 1 (so an odd stored value turns it on).
    static void ToogleVibration();

    // Each plays the preset only while vibration is on.
    void Haptic(HapticPreset preset) { PlayHapticPreset(preset); }
    void PlayHapticPreset(HapticPreset preset);
    void PlayHapticPresetAndroid(HapticPreset preset) { PlayHapticPreset(preset); }
    void PlayHapticPresetIOS(HapticPreset) {}
    void PlayEmphasisIOS(float, float) {}
    // The goal counters' tick.
    void PlayLightVibration() { PlayHapticPreset(HapticPreset::MediumImpact); }

    void OnRequestRigidVibration();
    // At most one rigid impact per continiousRigidImpactDelay seconds; the spacing is kept even
    // while vibration is off.
    void OnRequestContiniousRigidVibration();
    void OnGameSucceed();
    void OnGameLosed();

    bool IsContiniousRigidImpactAvailable() const { return isContiniousRigidImpactAvailable; }

    float continiousRigidImpactDelay = 0.15f; // seconds

protected:
    void Awake() override;
    // Disabling kills the spacing's timer, so enabling makes the next impact available again.
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool isContiniousRigidImpactAvailable = true;
};

} // namespace wg
