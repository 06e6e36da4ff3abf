#pragma once
// The game's sounds, made from a few sine voices and envelopes instead of shipped recordings: the
// page stays small and every platform hears the same samples. Pure functions of the name and the
// sample rate, so tests can measure what a player hears.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace wg::SoundSynth {

// Mono 16-bit samples of a named sound; an unknown name gives no samples.
std::vector<int16_t> Render(std::string_view name, int sampleRate);
// Seconds of the named sound (0 for an unknown name), the same length Render fills.
float Length(std::string_view name);
// Every name Render knows, for back ends that make all buffers at start-up.
std::span<const std::string_view> Names();

} // namespace wg::SoundSynth
