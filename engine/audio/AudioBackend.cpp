/*
 * Holds the process-wide current audio back end and a generation number that rises with each
 * change of it. Callers can store the generation beside a voice id and compare it before using the
 * id again. With none installed, Current returns a silent object that drops every request.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/core/StaticState.h"

namespace wg {
namespace {

// What Current() is while no back end is installed.
class SilentAudioBackend final : public AudioBackend {
public:
    uint64_t Play(const AudioPlayRequest&) override { return 0; }
    void Stop(uint64_t) override {}
    void Pause(uint64_t) override {}
    void Resume(uint64_t) override {}
    void SetVoiceParams(uint64_t, float, float, bool, bool) override {}
};

SilentAudioBackend& Silent() {
    // Never destroyed: sources may still be torn down after it at exit.
    static SilentAudioBackend* silent = new SilentAudioBackend();
    return *silent;
}

struct State {
    AudioBackend* current = nullptr; // nullptr: none installed
    uint64_t generation = 1;
};

State& Get() {
    static State* state = [] {
        static State s;
        StaticState::RegisterReset("AudioBackend", [] {
            s.current = nullptr;
            ++s.generation;
        });
        return &s;
    }();
    return *state;
}

} // namespace

AudioBackend::~AudioBackend() {
    if (Get().current == this) SetCurrent(nullptr);
}

void AudioBackend::SetCurrent(AudioBackend* backend) {
    State& s = Get();
    // A scope opened with none installed has saved the silent object; restoring it must count as
    // none again.
    if (backend == &Silent()) backend = nullptr;
    // Setting the same back end again keeps the generation, so ids of voices already playing stay
    // valid.
    if (s.current == backend) return;
    s.current = backend;
    ++s.generation;
}

AudioBackend& AudioBackend::Current() {
    State& s = Get();
    return s.current ? *s.current : Silent();
}

uint64_t AudioBackend::Generation() { return Get().generation; }

ScopedAudioBackend::ScopedAudioBackend(AudioBackend& backend) : _previous(&AudioBackend::Current()) {
    AudioBackend::SetCurrent(&backend);
}

ScopedAudioBackend::~ScopedAudioBackend() { AudioBackend::SetCurrent(_previous); }

} // namespace wg
