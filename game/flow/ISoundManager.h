#pragma once
// The sound switch and the plays that honour it. The switch is stored as "sound" (1 on, 0 off;
// defaultEnabled when nothing is stored) and read at every use.
#include "game/framework/BaseSingleton.h"

namespace wg {

class IAudioSource;
class IPoolableAudioSource;

class ISoundManager : public BaseSingleton<ISoundManager> {
    WG_COMPONENT(ISoundManager)

public:
    ISoundManager() = default;
    ISoundManager(const ISoundManager& other) : BaseSingleton(other), defaultEnabled(other.defaultEnabled) {}

    bool IsEnabled() const;
    // Stores the opposite of IsEnabled, then raises SoundEnabled or SoundDisabled.
    void ToogleSound();

    // Plays `source` when it is set and sound is on.
    void PlaySound(IAudioSource* source);
    // A pooled source is handed straight back to its pool when sound is off.
    void PlaySound(IPoolableAudioSource* source);
    void StopSound(IAudioSource* source);

    // The registered manager's switch; with no manager in the scene, on unless stored off.
    static bool IsSoundEnabled();

    bool defaultEnabled = true;
};

} // namespace wg
