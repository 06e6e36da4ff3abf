/*
 * Plays a pooled sound once and schedules its own return to the pool, and keeps its sound-switch
 * subscriptions from waking to destruction.
 */
#include "game/flow/IPoolableAudioSource.h"

#include "game/framework/Events.h"
#include "game/framework/PoolsManager.h"

namespace wg {

void IPoolableAudioSource::Awake() {
    PoolableElement::Awake();
    Events::SoundEnabled.Subscribe<&IPoolableAudioSource::OnSoundEnabled>(this);
    Events::SoundDisabled.Subscribe<&IPoolableAudioSource::OnSoundDisabled>(this);
}

void IPoolableAudioSource::OnDestroy() {
    Events::SoundEnabled.Unsubscribe<&IPoolableAudioSource::OnSoundEnabled>(this);
    Events::SoundDisabled.Unsubscribe<&IPoolableAudioSource::OnSoundDisabled>(this);
    PoolableElement::OnDestroy();
}

void IPoolableAudioSource::Play() {
    AudioSource* player = GetAudioSource();
    float length = 0.0f;
    if (player && player->clip) {
        player->Play();
        // Pitch changes how long the clip sounds: 2 seconds at pitch 2 end after 1. A zero or
        // negative pitch counts as 1, which avoids a division by zero or a negative delay.
        length = player->clip->length / (player->pitch > 0.0f ? player->pitch : 1.0f);
    }
    // Deactivation (a reset taking every element back) stops this call, so it never returns an
    // element twice.
    DelayAction(length, [this] { PoolsManager::ReturnElement(*this); }, TimeClock::Unscaled);
}

} // namespace wg
