/*
 * Plays haptic presets for two global vibration requests and for the win and loss events. The
 * handlers all go through PlayHapticPreset, which checks the player's switch before it reaches the
 * back end. Continuous requests are also thinned by a flag that a delayed callback raises again.
 */
#include "game/flow/VibrationManager.h"

#include "engine/haptics/HapticsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/framework/PrefsKeysGlobal.h"
#include "game/framework/PrefsX.h"

namespace wg {

bool VibrationManager::IsVibrationEnabled() { return PrefsX::GetSwitch(PrefsKeysGlobal::VibrationKey, true); }

void VibrationManager::ToogleVibration() {
    PlayerPrefs::SetInt(PrefsKeysGlobal::VibrationKey, IsVibrationEnabled() ? 0 : 1);
}

void VibrationManager::PlayHapticPreset(HapticPreset preset) {
    if (!IsVibrationEnabled()) return;
    HapticsBackend::Current().Play(preset);
}

void VibrationManager::Awake() {
    BaseSingleton::Awake();
    isContiniousRigidImpactAvailable = true;
    GlobalEvents::RequestRigidVibration.Subscribe<&VibrationManager::OnRequestRigidVibration>(this);
    GlobalEvents::RequestContiniousRigidVibration.Subscribe<&VibrationManager::OnRequestContiniousRigidVibration>(this);
    GameEvents::GameSucceed.Subscribe<&VibrationManager::OnGameSucceed>(this);
    GameEvents::GameLosed.Subscribe<&VibrationManager::OnGameLosed>(this);
}

void VibrationManager::OnEnable() {
    BaseSingleton::OnEnable();
    // If the timer died while the flag was down, nothing else would raise it and continuous
    // requests would stay silent.
    isContiniousRigidImpactAvailable = true;
}

void VibrationManager::OnDestroy() {
    GlobalEvents::RequestRigidVibration.Unsubscribe<&VibrationManager::OnRequestRigidVibration>(this);
    GlobalEvents::RequestContiniousRigidVibration.Unsubscribe<&VibrationManager::OnRequestContiniousRigidVibration>(this);
    GameEvents::GameSucceed.Unsubscribe<&VibrationManager::OnGameSucceed>(this);
    GameEvents::GameLosed.Unsubscribe<&VibrationManager::OnGameLosed>(this);
    BaseSingleton::OnDestroy();
}

// Has no spacing of its own and leaves the continuous request's flag alone.
void VibrationManager::OnRequestRigidVibration() { PlayHapticPreset(HapticPreset::RigidImpact); }

void VibrationManager::OnRequestContiniousRigidVibration() {
    if (!isContiniousRigidImpactAvailable) return;
    PlayHapticPreset(HapticPreset::RigidImpact);
    // Lowered even when the switch kept the preset from playing. With a delay of 0.15, requests at
    // 0, 0.1 and 0.2 seconds let the first and third through.
    isContiniousRigidImpactAvailable = false;
    DelaySequence(continiousRigidImpactDelay, [this] { isContiniousRigidImpactAvailable = true; });
}

void VibrationManager::OnGameSucceed() { PlayHapticPreset(HapticPreset::Success); }

void VibrationManager::OnGameLosed() { PlayHapticPreset(HapticPreset::Failure); }

} // namespace wg
