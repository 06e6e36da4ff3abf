/*
 * Plays synthesised sounds through a fixed pool of OpenAL sources. Open creates the device and
 * context, renders each sound into a buffer and makes the sources; until it succeeds, Play returns
 * 0 and the other calls find no voice. Play looks up the clip's buffer by name, takes a source and
 * gives it a fresh voice id, and later calls reach the source through that id. Once the source is
 * reused, the old id matches nothing and calls with it do nothing.
 */
#include "engine/openal/OpenAlAudioBackend.h"

#include <algorithm>
#include <atomic>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"

namespace wg {
namespace {

constexpr int kSampleRate = 44100;

// Voice ids are unique for the process, as the interface promises, even across devices reopened.
std::atomic<uint64_t> g_nextVoice{1};

// The header holds both handles as void pointers, which keeps the OpenAL headers out of it; these
// casts restore the types.
ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }

float Gain(float volume, bool muted) { return muted ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

} // namespace

OpenAlAudioBackend::OpenAlAudioBackend() = default;

OpenAlAudioBackend::~OpenAlAudioBackend() { Close(); }

bool OpenAlAudioBackend::Open(std::string& warning) {
    if (_context) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        warning = "no sound device could be opened; the game runs silent";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context has to go before its device, as OpenAL will not close a device that still
        // has one.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        warning = "the sound device gave no context; the game runs silent";
        return false;
    }
    // Stored before any buffer is made, because Close returns early without a context and the
    // failure path below relies on it.
    _device = device;
    _context = context;

    const auto names = SoundSynth::Names();
    // Sounds beyond the size of the buffer array get no buffer, and Play returns 0 for them.
    _bufferCount = static_cast<int>(std::min(names.size(), _buffers.size()));
    alGenBuffers(_bufferCount, _buffers.data());
    for (int i = 0; i < _bufferCount; ++i) {
        const auto index = static_cast<size_t>(i);
        const std::vector<int16_t> samples = SoundSynth::Render(names[index], kSampleRate);
        alBufferData(_buffers[index], AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), kSampleRate);
        _bufferNames[index] = names[index];
    }
    for (Slot& slot : _slots) alGenSources(1, &slot.source);
    // OpenAL keeps the first error until it is read, so this one check covers all the buffer and
    // source calls above.
    if (alGetError() != AL_NO_ERROR) {
        Close();
        warning = "the sound device refused its buffers; the game runs silent";
        return false;
    }
    return true;
}

void OpenAlAudioBackend::Close() {
    if (!_context) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. Resetting the slot also forgets its voice id.
    for (Slot& slot : _slots) {
        alSourceStop(slot.source);
        alDeleteSources(1, &slot.source);
        slot = Slot{};
    }
    alDeleteBuffers(_bufferCount, _buffers.data());
    _bufferCount = 0;
    // The context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(_context));
    alcCloseDevice(Device(_device));
    _context = nullptr;
    _device = nullptr;
}

unsigned OpenAlAudioBackend::BufferFor(std::string_view clip) const {
    for (int i = 0; i < _bufferCount; ++i)
        if (_bufferNames[static_cast<size_t>(i)] == clip) return _buffers[static_cast<size_t>(i)];
    return 0;
}

OpenAlAudioBackend::Slot* OpenAlAudioBackend::FindVoice(uint64_t voice) {
    // 0 marks a slot without a voice, so searching for it would match an unused source.
    if (voice == 0) return nullptr;
    for (Slot& slot : _slots)
        if (slot.voice == voice) return &slot;
    return nullptr;
}

OpenAlAudioBackend::Slot* OpenAlAudioBackend::FreeSlot() {
    Slot* oneShot = nullptr;
    for (Slot& slot : _slots) {
        ALint state = AL_STOPPED;
        alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
        // A paused source is in neither state, so a paused voice keeps its slot unless it is a
        // one-shot taken below.
        if (state == AL_STOPPED || state == AL_INITIAL) return &slot;
        // Remembers the first one-shot in pool order, to be used only if no source is idle.
        if (!oneShot && slot.oneShot) oneShot = &slot;
    }
    // All busy: a short one-shot is the least missed. A burst of looping voices wins over a new
    // one, which is then not heard.
    return oneShot;
}

uint64_t OpenAlAudioBackend::Play(const AudioPlayRequest& request) {
    if (!_context || !request.clip) return 0;
    const unsigned buffer = BufferFor(request.clip->name);
    if (buffer == 0) return 0;
    Slot* slot = FreeSlot();
    if (!slot) return 0;
    // OpenAL rejects a buffer change on a playing or paused source, and a one-shot being replaced
    // may be either.
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(slot->source, AL_GAIN, Gain(request.volume, request.muted));
    alSourcef(slot->source, AL_PITCH, std::clamp(request.pitch, 0.25f, 4.0f));
    alSourcei(slot->source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(slot->source);
    // Overwriting the id cuts off the previous owner: a late Stop for the replaced voice no longer
    // finds this slot.
    slot->voice = g_nextVoice++;
    slot->oneShot = request.oneShot;
    ++_started;
    return slot->voice;
}

void OpenAlAudioBackend::Stop(uint64_t voice) {
    if (Slot* slot = FindVoice(voice)) {
        alSourceStop(slot->source);
        // A voice that simply runs out keeps its id until its slot is reused; only Stop clears it
        // at once.
        slot->voice = 0;
    }
}

void OpenAlAudioBackend::Pause(uint64_t voice) {
    if (Slot* slot = FindVoice(voice)) alSourcePause(slot->source);
}

void OpenAlAudioBackend::Resume(uint64_t voice) {
    if (Slot* slot = FindVoice(voice)) {
        ALint state = AL_STOPPED;
        alGetSourcei(slot->source, AL_SOURCE_STATE, &state);
        // Playing a source that is already playing restarts it, and a finished one would sound
        // again, so only a paused source is resumed.
        if (state == AL_PAUSED) alSourcePlay(slot->source);
    }
}

void OpenAlAudioBackend::SetVoiceParams(uint64_t voice, float volume, float pitch, bool loop, bool muted) {
    if (Slot* slot = FindVoice(voice)) {
        alSourcef(slot->source, AL_GAIN, Gain(volume, muted));
        alSourcef(slot->source, AL_PITCH, std::clamp(pitch, 0.25f, 4.0f));
        alSourcei(slot->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

} // namespace wg
