/*
 * Plays one main voice and any number of overlapping one-shots through the current audio back end.
 * The back end doesn't report a voice's end, so Update keeps its own clock against the clip length
 * to tell when playback is over, and passes on changed settings of the main voice. Each voice
 * keeps the back end generation it started under, and ids from an older generation are not sent
 * on.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"

namespace wg {

// Only the settings are copied: a copy starts with no voices, so it can't stop those of the
// original.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop),
      mute(other.mute), playOnAwake(other.playOnAwake) {}

float AudioSource::EffectiveVolume() const { return std::clamp(volume, 0.0f, 1.0f); }

AudioSource::Sent AudioSource::Settings() const { return {EffectiveVolume(), pitch, loop, mute}; }

bool AudioSource::CanPlay(const AudioClipPtr& c, const char* what) const {
    if (!c) {
        Log::Error(TextFormat::Concat("AudioSource on '", gameObject().Name(), "': ", what, " without a clip"));
        return false;
    }
    if (!gameObject().ActiveInHierarchy() || !Enabled()) {
        Log::Warning(TextFormat::Concat("AudioSource on '", gameObject().Name(), "': ", what,
                                        " ignored, the source is not active"));
        return false;
    }
    return true;
}

uint64_t AudioSource::StartVoice(const AudioClip& c, float vol, bool looping, bool oneShot) {
    AudioPlayRequest request;
    request.clip = &c;
    request.volume = vol;
    request.pitch = pitch;
    request.loop = looping;
    request.muted = mute;
    request.oneShot = oneShot;
    request.sourceName = gameObject().Name();
    return AudioBackend::Current().Play(request);
}

void AudioSource::StopVoice(const Voice& v) {
    if (v.id != 0 && v.generation == AudioBackend::Generation()) AudioBackend::Current().Stop(v.id);
}

void AudioSource::Play() {
    if (!CanPlay(clip, "Play")) return;
    StopVoice(_main);
    _main = {StartVoice(*clip, EffectiveVolume(), loop, false), AudioBackend::Generation(), 0.0f};
    _sent = Settings();
    _time = 0.0f;
    _playing = true;
    _paused = false;
}

void AudioSource::Stop() {
    if (_playing) StopVoice(_main);
    for (const Voice& v : _oneShots) StopVoice(v);
    _oneShots.clear();
    _main = {};
    _time = 0.0f;
    _playing = false;
    _paused = false;
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    if (_main.generation == AudioBackend::Generation()) AudioBackend::Current().Pause(_main.id);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    if (_main.generation == AudioBackend::Generation()) AudioBackend::Current().Resume(_main.id);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
    if (!CanPlay(oneShotClip, "PlayOneShot")) return;
    // The volume is clamped before scaling too: volume 2 with scale 0.5 gives 0.5, not 1.
    const float vol = std::clamp(EffectiveVolume() * volumeScale, 0.0f, 1.0f);
    const float rate = std::abs(pitch);
    // At pitch 0 a sound never ends; the voice is then kept until Stop.
    const float remaining = rate > 0.0f ? oneShotClip->length / rate : std::numeric_limits<float>::infinity();
    _oneShots.push_back({StartVoice(*oneShotClip, vol, false, true), AudioBackend::Generation(), remaining});
}

void AudioSource::OnEnable() {
    // Runs on each enable, so a source switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    const float dt = gameObject().GetWorld().Time().unscaledDeltaTime;
    const float advance = dt * std::abs(pitch);

    // remaining was already divided by the pitch at the start, so plain seconds are subtracted: a
    // 2 s clip at pitch 2 lasts 1 s. This comes before the pause check because Pause holds only
    // the main voice.
    for (Voice& v : _oneShots) v.remaining -= dt;
    std::erase_if(_oneShots, [](const Voice& v) { return v.remaining <= 0.0f; });

    if (!_playing || _paused) return;
    if (_main.generation != AudioBackend::Generation()) {
        // The back end changed under us: the voice is gone with it.
        _playing = false;
        _main = {};
        _time = 0.0f;
        return;
    }
    const Sent now = Settings();
    if (!(now == _sent)) {
        AudioBackend::Current().SetVoiceParams(_main.id, now.volume, now.pitch, now.loop, now.mute);
        _sent = now;
    }
    // A clip cleared during play counts as length 0, so the source finishes in this update.
    const float length = clip ? clip->length : 0.0f;
    _time += advance;
    if (_time < length) return;
    // fmod keeps the overshoot: at length 2, a time of 2.3 goes on from 0.3. A looping clip of
    // length 0 falls through and finishes, since fmod by 0 gives NaN.
    if (loop && length > 0.0f) {
        _time = std::fmod(_time, length);
        return;
    }
    // Finished by itself: the back end's voice has ended too.
    _playing = false;
    _main = {};
    _time = 0.0f;
}

} // namespace wg
