#include "engine/audio/AudioBackend.h"

#include "engine/core/StaticState.h"
#include "engine/headless/HeadlessAudioBackend.h"

namespace wg {
namespace {

struct State {
    AudioBackend* current = nullptr; // nullptr: the shared headless recorder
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
    if (backend == &HeadlessAudioBackend::Shared()) backend = nullptr;
    if (s.current == backend) return;
    s.current = backend;
    ++s.generation;
}

AudioBackend& AudioBackend::Current() {
    State& s = Get();
    return s.current ? *s.current : HeadlessAudioBackend::Shared();
}

uint64_t AudioBackend::Generation() { return Get().generation; }

ScopedAudioBackend::ScopedAudioBackend(AudioBackend& backend) : _previous(&AudioBackend::Current()) {
    AudioBackend::SetCurrent(&backend);
}

ScopedAudioBackend::~ScopedAudioBackend() { AudioBackend::SetCurrent(_previous); }

} // namespace wg
