#pragma once
// Headless audio: plays nothing, records every voice started with the frame and time, and keeps
// each voice's last state, so tests can ask what was heard.
//   [x] plays, one-shots, stops, pauses and parameter changes recorded
//   [ ] no mixing: a voice's natural end is not tracked (its source knows when its clip is over)
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace wg {

class HeadlessAudioBackend final : public AudioBackend {
public:
    struct PlayRecord {
        uint64_t voice;
        std::string clip;
        std::string source;
        float volume;
        float pitch;
        bool loop;
        bool muted;
        bool oneShot;
        int64_t frame; // the world's frame count, -1 without a world
        double time;   // unscaled seconds
    };
    struct VoiceState {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool muted = false;
        bool paused = false;
        bool stopped = false;
    };

    uint64_t Play(const AudioPlayRequest& request) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVoiceParams(uint64_t voice, float volume, float pitch, bool loop, bool muted) override;

    const std::vector<PlayRecord>& Plays() const { return _plays; }
    int PlayCount(std::string_view clip) const;
    int StopCount() const { return _stops; }
    // nullptr for a voice this back end never started.
    const VoiceState* Voice(uint64_t voice) const;
    void Clear();

    // One recorder for the whole process, which the test fixtures install; the static-state reset
    // empties it.
    static HeadlessAudioBackend& Shared();

private:
    std::vector<PlayRecord> _plays;
    std::unordered_map<uint64_t, VoiceState> _voices;
    int _stops = 0;
};

} // namespace wg
