#pragma once
// Plays, pauses and stops its audio player as asked.
#include "game/flow/IAudioSource.h"

namespace wg {

class SimpleAudioSource : public IAudioSource {
    WG_COMPONENT(SimpleAudioSource)

public:
    SimpleAudioSource() = default;
    SimpleAudioSource(const SimpleAudioSource& other) : IAudioSource(other) {}

    void Play() override;
    void Pause() override;
    void Stop() override;
};

} // namespace wg
