#pragma once
// The haptic patterns the game names. Each back end decides how a pattern feels (or that it cannot
// play it at all).
#include <string_view>

namespace wg {

enum class HapticPreset { Success, Failure, MediumImpact, RigidImpact };

// "Success", "Failure", "MediumImpact", "RigidImpact".
std::string_view HapticPresetName(HapticPreset preset);

} // namespace wg
