#pragma once
// Key names are the saved data's format: never rename one.
#include <string_view>

namespace wg {

struct PrefsKeysGlobal {
    // integer: coin balance (may go negative)
    static constexpr std::string_view CoinsCountKey = "coins";
    // integer: vibration switch, on only when it is 1 (default 1)
    static constexpr std::string_view VibrationKey = "vibro";
};

} // namespace wg
