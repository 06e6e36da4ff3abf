#pragma once
// Sound through OpenAL (OpenAL Soft on desktop, emscripten's built-in OpenAL on the web).
//   [x] every synthesised sound as one buffer, made once when the device opens
//   [x] voices on a fixed pool of sources: the oldest one-shot gives way when all are busy
//   [x] volume, pitch, loop, mute, pause and resume per voice
//   [ ] no positional sound: every voice plays at the listener
//   [ ] no streaming: clips are short
// Without a device (no sound card, or a browser that has not been touched yet) it stays silent
// and says so once; the game never depends on sound.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace wg {

class OpenAlAudioBackend final : public AudioBackend {
public:
    OpenAlAudioBackend();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    // Opens the default device and makes the buffers. False (with the reason in `warning`) when
    // there is no device; the back end then plays nothing. Calling it again retries, which the
    // web needs once the page has been touched.
    bool Open(std::string& warning);
    bool IsOpen() const { return _context != nullptr; }

    uint64_t Play(const AudioPlayRequest& request) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVoiceParams(uint64_t voice, float volume, float pitch, bool loop, bool muted) override;

    // Voices actually started on the device since it opened.
    int64_t VoicesStarted() const { return _started; }

private:
    static constexpr int kSources = 16;
    struct Slot {
        unsigned source = 0;
        uint64_t voice = 0;
        bool oneShot = false;
    };
    Slot* FindVoice(uint64_t voice);
    Slot* FreeSlot();
    unsigned BufferFor(std::string_view clip) const;
    void Close();

    void* _device = nullptr;
    void* _context = nullptr;
    std::array<Slot, kSources> _slots{};
    std::array<unsigned, 8> _buffers{};
    std::array<std::string_view, 8> _bufferNames{};
    int _bufferCount = 0;
    int64_t _started = 0;
};

} // namespace wg
