/*
 * Stands in for an audio device by logging each started voice and tracking its latest state under
 * the id that Play returns. The log keeps the values from the start, while later calls change only
 * the state entry. Unknown ids are ignored.
 */
#include "engine/headless/HeadlessAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"

namespace wg {
namespace {

// Process-wide, so that ids stay unique across back ends and resets.
uint64_t g_nextVoice = 1;

} // namespace

uint64_t HeadlessAudioBackend::Play(const AudioPlayRequest& request) {
    // Ids start at 1, so 0 can mean that no voice was started; nothing is recorded in that case.
    if (!request.clip) return 0;
    const uint64_t id = g_nextVoice++;
    const World* w = World::Current();
    _plays.push_back({id, request.clip->name, std::string(request.sourceName), request.volume, request.pitch,
                      request.loop, request.muted, request.oneShot, w ? w->Time().frameCount : -1,
                      w ? w->Time().unscaledTime : 0.0});
    _voices[id] = {request.volume, request.pitch, request.loop, request.muted, false, false};
    return id;
}

void HeadlessAudioBackend::Stop(uint64_t voice) {
    auto it = _voices.find(voice);
    // A stopped voice keeps its entry, so stopping it again is not counted twice.
    if (it == _voices.end() || it->second.stopped) return;
    it->second.stopped = true;
    ++_stops;
}

void HeadlessAudioBackend::Pause(uint64_t voice) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.paused = true;
}

void HeadlessAudioBackend::Resume(uint64_t voice) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.paused = false;
}

void HeadlessAudioBackend::SetVoiceParams(uint64_t voice, float volume, float pitch, bool loop, bool muted) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.volume = volume;
    it->second.pitch = pitch;
    it->second.loop = loop;
    it->second.muted = muted;
}

int HeadlessAudioBackend::PlayCount(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(_plays.begin(), _plays.end(), [clip](const PlayRecord& r) { return r.clip == clip; }));
}

// The pointer stays valid while other voices are added, since the map does not move its elements,
// but Clear invalidates it.
const HeadlessAudioBackend::VoiceState* HeadlessAudioBackend::Voice(uint64_t voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

// The id counter is left alone, so an id from before the clear cannot match a voice started later.
void HeadlessAudioBackend::Clear() {
    _plays.clear();
    _voices.clear();
    _stops = 0;
}

HeadlessAudioBackend& HeadlessAudioBackend::Shared() {
    // Never destroyed: back ends may still be torn down after it at exit.
    static HeadlessAudioBackend* shared = [] {
        auto* b = new HeadlessAudioBackend();
        StaticState::RegisterReset("HeadlessAudioBackend", [b] { b->Clear(); });
        return b;
    }();
    return *shared;
}

} // namespace wg
