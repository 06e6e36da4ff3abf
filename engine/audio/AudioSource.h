#pragma once
// An audio player on a scene object. Its settings are plain fields; changes made while it plays
// reach the back end in the next update. Playback time runs on unscaled time, as sound does not
// slow down with the game.
//
// isPlaying is about the main clip (Play); one-shots play alongside it and are stopped by Stop and
// by disabling the source, as is the main clip.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace wg {

class AudioSource : public Behaviour {
    WG_COMPONENT(AudioSource)

    AudioSource() = default;
    // Copies the settings only: a copy of a playing source is silent.
    AudioSource(const AudioSource& other);

    AudioClipPtr clip;
    float volume = 1.0f; // 0..1; values outside are clamped when sent
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false; // plays each time the component is enabled

    // Starts the clip from its beginning (restarting it if it plays). Without a clip, or on an
    // object that is not active, it is logged and nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShotClip` once at volume × volumeScale, without touching the main clip.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);

    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    // Playback position of the main clip, seconds.
    float Time() const { return _time; }
    int ActiveOneShotCount() const { return static_cast<int>(_oneShots.size()); }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Voice {
        uint64_t id = 0;
        uint64_t generation = 0;
        float remaining = 0.0f; // one-shots: seconds left at their pitch
    };
    struct Sent {
        float volume = -1.0f;
        float pitch = 0.0f;
        bool loop = false;
        bool mute = false;
        bool operator==(const Sent&) const = default;
    };

    bool CanPlay(const AudioClipPtr& c, const char* what) const;
    uint64_t StartVoice(const AudioClip& c, float vol, bool looping, bool oneShot);
    static void StopVoice(const Voice& v);
    Sent Settings() const;
    float EffectiveVolume() const;

    Voice _main;
    std::vector<Voice> _oneShots;
    Sent _sent;
    float _time = 0.0f;
    bool _playing = false;
    bool _paused = false;
};

} // namespace wg
