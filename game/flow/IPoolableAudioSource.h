#pragma once
// A sound taken from the pool registry for one play (several may sound at once): it plays its
// audio player and goes back to its pool when the clip has ended. Like IAudioSource it hears the
// sound switch while it lives and ignores it by default.
#include "engine/audio/AudioSource.h"
#include "game/framework/PoolableElement.h"

namespace wg {

class IPoolableAudioSource : public PoolableElement {
public:
    virtual void OnSoundEnabled() {}
    virtual void OnSoundDisabled() {}
    // Plays, then returns itself to its pool after the clip's length (at once without a clip).
    virtual void Play();

    AudioSource* GetAudioSource() const { return gameObject().GetComponent<AudioSource>(); }

protected:
    IPoolableAudioSource() = default;
    IPoolableAudioSource(const IPoolableAudioSource& other) : PoolableElement(other) {}

    void Awake() override;
    void OnDestroy() override;
};

} // namespace wg
