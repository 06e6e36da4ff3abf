#pragma once
// A sound the sound manager plays: a component beside the object's AudioSource. Every one hears
// the sound switch (SoundEnabled / SoundDisabled) from the moment it wakes until it is destroyed;
// by default it ignores it, since the manager already checks the switch before playing.
#include "engine/audio/AudioSource.h"
#include "game/ui/Base.h"

namespace wg {

class IAudioSource : public Base {
public:
    virtual void OnSoundEnabled() {}
    virtual void OnSoundDisabled() {}
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;

    // The engine's audio player on this object; nullptr when there is none.
    AudioSource* GetAudioSource() const { return gameObject().GetComponent<AudioSource>(); }

protected:
    IAudioSource() = default;
    IAudioSource(const IAudioSource& other) : Base(other) {}

    void Awake() override;
    void OnDestroy() override;
};

} // namespace wg
