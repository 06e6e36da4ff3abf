#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wg::SoundSynth {
namespace {

// One struck tone: a sine with two softer harmonics, a short attack against clicks at its start
// and an exponential decay that reads as a bell or a drop of jelly.
struct Note {
    double start;     // seconds into the sound
    double frequency; // Hz at the start
    double glide;     // frequency factor reached at the end of the note (1: steady)
    double duration;
    double gain;
    double decay; // seconds for the level to fall to 1/e
};

struct Sound {
    std::string_view name;
    float length;
    std::array<Note, 4> notes;
    int noteCount;
};

constexpr double kAttack = 0.004;
// Peak level of every sound: loud enough on a phone speaker, with room so chords never clip.
constexpr float kPeak = 0.55f;

// A soft tap for buttons; two bright notes for each coin counted; a rising major arpeggio for a
// won level.
constexpr std::array<Sound, 3> kSounds{{
    {"click", 0.07f, {{{0.0, 1400.0, 0.6, 0.07, 1.0, 0.018}}}, 1},
    {"coin",
     0.2f,
     {{{0.0, 987.77, 1.0, 0.08, 0.8, 0.05}, {0.06, 1318.51, 1.0, 0.14, 1.0, 0.07}}},
     2},
    {"success",
     0.95f,
     {{{0.0, 523.25, 1.0, 0.5, 0.8, 0.22},
       {0.11, 659.25, 1.0, 0.5, 0.8, 0.22},
       {0.22, 783.99, 1.0, 0.55, 0.85, 0.25},
       {0.33, 1046.5, 1.0, 0.62, 1.0, 0.3}}},
     4},
}};

const Sound* Find(std::string_view name) {
    for (const Sound& s : kSounds)
        if (s.name == name) return &s;
    return nullptr;
}

constexpr std::array<std::string_view, kSounds.size()> kNames = [] {
    std::array<std::string_view, kSounds.size()> names{};
    for (size_t i = 0; i < kSounds.size(); ++i) names[i] = kSounds[i].name;
    return names;
}();

} // namespace

float Length(std::string_view name) {
    const Sound* s = Find(name);
    return s ? s->length : 0.0f;
}

std::span<const std::string_view> Names() { return kNames; }

std::vector<int16_t> Render(std::string_view name, int sampleRate) {
    const Sound* sound = Find(name);
    if (!sound || sampleRate <= 0) return {};
    const auto count = static_cast<size_t>(std::lround(sound->length * static_cast<float>(sampleRate)));
    std::vector<float> mix(count, 0.0f);
    const double rate = sampleRate;
    constexpr double kTwoPi = 6.283185307179586;

    for (int n = 0; n < sound->noteCount; ++n) {
        const Note& note = sound->notes[static_cast<size_t>(n)];
        const auto first = static_cast<size_t>(std::lround(note.start * rate));
        const auto span = static_cast<size_t>(std::lround(note.duration * rate));
        double phase = 0.0;
        for (size_t i = 0; i < span && first + i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double progress = static_cast<double>(i) / static_cast<double>(span);
            const double frequency = note.frequency * std::pow(note.glide, progress);
            phase += kTwoPi * frequency / rate;
            const double attack = std::min(1.0, t / kAttack);
            // The last 10 ms fade to zero so a cut-off tail never clicks.
            const double tail = std::min(1.0, (note.duration - t) / 0.01);
            const double envelope = attack * std::max(0.0, tail) * std::exp(-t / note.decay);
            const double voice =
                std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase);
            mix[first + i] += static_cast<float>(note.gain * envelope * voice);
        }
    }

    float peak = 0.0f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    const float scale = peak > 0.0f ? kPeak / peak : 0.0f;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f));
    return samples;
}

} // namespace wg::SoundSynth
