/*
 * Maps each haptic preset to a fixed name; a value outside the four enumerators falls through to
 * "Unknown".
 */
#include "engine/haptics/HapticPreset.h"

namespace wg {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Success: return "Success";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::RigidImpact: return "RigidImpact";
    }
    return "Unknown";
}

} // namespace wg
