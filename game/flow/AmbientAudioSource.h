#pragma once
// A sound that runs while the sound switch is on (music, ambience): it plays from its start when
// sound is on and follows every change of the switch.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace wg {

class AmbientAudioSource : public Behaviour {
    WG_COMPONENT(AmbientAudioSource)

public:
    AmbientAudioSource() = default;
    AmbientAudioSource(const AmbientAudioSource& other) : Behaviour(other) {}

    void OnSoundEnabled();
    void OnSoundDisabled();

    // The audio player on this object; nullptr when there is none.
    AudioSource* source() const { return gameObject().GetComponent<AudioSource>(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

} // namespace wg
