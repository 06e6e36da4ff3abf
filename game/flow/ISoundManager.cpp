/*
 * Reads the stored sound switch afresh for each request and lets a sound play only when it is on.
 */
#include "game/flow/ISoundManager.h"

#include "game/flow/IAudioSource.h"
#include "game/flow/IPoolableAudioSource.h"
#include "game/framework/Events.h"
#include "game/framework/PoolsManager.h"
#include "game/framework/PrefsKeys.h"
#include "game/framework/PrefsX.h"

namespace wg {

bool ISoundManager::IsEnabled() const { return PrefsX::GetSwitch(PrefsKeys::SoundKey, defaultEnabled); }

bool ISoundManager::IsSoundEnabled() {
    if (const ISoundManager* manager = GetInstance()) return manager->IsEnabled();
    return PrefsX::GetSwitch(PrefsKeys::SoundKey, true);
}

void ISoundManager::ToogleSound() {
    const bool enabled = !IsEnabled();
    // Stored before the event is raised, so a listener that asks IsEnabled already gets the new
    // value.
    PrefsX::SetBool(PrefsKeys::SoundKey, enabled);
    if (enabled)
        Events::SoundEnabled.Call();
    else
        Events::SoundDisabled.Call();
}

void ISoundManager::PlaySound(IAudioSource* source) {
    if (source && IsEnabled()) source->Play();
}

void ISoundManager::PlaySound(IPoolableAudioSource* source) {
    if (!source) return;
    if (IsEnabled())
        source->Play();
    else
        PoolsManager::ReturnElement(*source);
}

void ISoundManager::StopSound(IAudioSource* source) {
    if (source && IsEnabled()) source->Stop();
}

} // namespace wg
