#pragma once
// What plays sound: the game's audio sources start and control voices through the current back
// end. The program installs one (the desktop and web programs a real mixer, the simulator and the
// tests a headless recorder); with none installed, and after the static-state reset, nothing
// plays: every request is dropped and Play returns 0.
#include <cstdint>
#include <string_view>

namespace wg {

struct AudioClip;

struct AudioPlayRequest {
    const AudioClip* clip = nullptr; // never null
    float volume = 1.0f;             // before muting, already scaled for one-shots
    float pitch = 1.0f;
    bool loop = false;
    bool muted = false;
    bool oneShot = false;
    std::string_view sourceName; // the object playing, for diagnostics
};

class AudioBackend {
public:
    // A back end that is current when it goes away stops being current.
    virtual ~AudioBackend();

    // Starts a voice; the id is unique for the process (0 means the back end could not play).
    // A voice that is not looping ends by itself after its clip's length.
    virtual uint64_t Play(const AudioPlayRequest& request) = 0;
    // Stopping an ended or unknown voice does nothing.
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    // Sent when a playing source's volume, pitch, loop or mute changes.
    virtual void SetVoiceParams(uint64_t voice, float volume, float pitch, bool loop, bool muted) = 0;

    // The back end stays owned by the caller; nullptr installs none.
    static void SetCurrent(AudioBackend* backend);
    static AudioBackend& Current();
    // Grows whenever the current back end changes, so a voice id of an older back end is never
    // sent to a newer one.
    static uint64_t Generation();
};

// Makes a back end current for a scope, then restores the one before.
class ScopedAudioBackend {
public:
    explicit ScopedAudioBackend(AudioBackend& backend);
    ~ScopedAudioBackend();
    ScopedAudioBackend(const ScopedAudioBackend&) = delete;
    ScopedAudioBackend& operator=(const ScopedAudioBackend&) = delete;

private:
    AudioBackend* _previous;
};

} // namespace wg
