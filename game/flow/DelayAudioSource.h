#pragma once
// A sound asked for in bursts (the coin tick while the balance counts up): it plays at most once
// per `delay` seconds, however often it is asked.
#include <string_view>

#include "game/flow/IAudioSource.h"

namespace wg {

class DelayAudioSource : public IAudioSource {
    WG_COMPONENT(DelayAudioSource)

public:
    static constexpr std::string_view DelayStringId = "d";

    DelayAudioSource() = default;
    DelayAudioSource(const DelayAudioSource& other) : IAudioSource(other), delay(other.delay) {}

    // Plays now unless it played less than `delay` seconds ago.
    void Play() override;
    // A tick is too short to pause.
    void Pause() override {}
    void Stop() override;

    float delay = 0.1f; // seconds
};

} // namespace wg
