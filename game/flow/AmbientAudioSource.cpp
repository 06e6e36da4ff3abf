/*
 * Ties the audio player on the same object to the sound switch, from Awake until OnDestroy.
 */
#include "game/flow/AmbientAudioSource.h"

#include "game/flow/ISoundManager.h"
#include "game/framework/Events.h"

namespace wg {

void AmbientAudioSource::Awake() {
    Events::SoundEnabled.Subscribe<&AmbientAudioSource::OnSoundEnabled>(this);
    Events::SoundDisabled.Subscribe<&AmbientAudioSource::OnSoundDisabled>(this);
}

// A change made before Awake subscribed was not heard, so the present setting is read once here.
void AmbientAudioSource::Start() {
    if (ISoundManager::IsSoundEnabled())
        OnSoundEnabled();
    else
        OnSoundDisabled();
}

void AmbientAudioSource::OnDestroy() {
    Events::SoundEnabled.Unsubscribe<&AmbientAudioSource::OnSoundEnabled>(this);
    Events::SoundDisabled.Unsubscribe<&AmbientAudioSource::OnSoundDisabled>(this);
}

void AmbientAudioSource::OnSoundEnabled() {
    // A player that is already running is left alone, so a repeated event does not start the sound
    // over.
    if (AudioSource* player = source(); player && !player->IsPlaying()) player->Play();
}

void AmbientAudioSource::OnSoundDisabled() {
    if (AudioSource* player = source()) player->Stop();
}

} // namespace wg
