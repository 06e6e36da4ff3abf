/*
 * Ties a sound's two switch handlers to its lifetime: what Awake subscribes, OnDestroy
 * unsubscribes, so that no subscription outlives the component.
 */
#include "game/flow/IAudioSource.h"

#include "game/framework/Events.h"

namespace wg {

void IAudioSource::Awake() {
    Base::Awake();
    Events::SoundEnabled.Subscribe<&IAudioSource::OnSoundEnabled>(this);
    Events::SoundDisabled.Subscribe<&IAudioSource::OnSoundDisabled>(this);
}

void IAudioSource::OnDestroy() {
    Events::SoundEnabled.Unsubscribe<&IAudioSource::OnSoundEnabled>(this);
    Events::SoundDisabled.Unsubscribe<&IAudioSource::OnSoundDisabled>(this);
    Base::OnDestroy();
}

} // namespace wg
