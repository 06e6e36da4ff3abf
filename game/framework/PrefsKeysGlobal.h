#pragma once
// Key names are the saved data's format: never rename one.
#include <string_view>

namespace wg {

struct PrefsKeysGlobal {
    // integer: coin balance (may go negative)
    static constexpr std::string_view CoinsCountKey = "coins";
    // integer: vibration switch, on only when it is 1 (default 1)
    static constexpr std::string_view VibrationKey = "vibro";
    // integer: colour-blind symbols on jellies and goal icons, 1 on (default 0)
    static constexpr std::string_view ColorBlindKey = "cblind";
};

} // namespace wg
