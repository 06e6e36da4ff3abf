#pragma once
// Key names are the saved data's format: never rename one.
#include <string_view>

namespace wg {

struct PrefsKeysGame {
    // boolean: a won level still has to advance the level counter
    static constexpr std::string_view RequestLevelIncreaseKey = "lvl.incr";
    // integer: levels completed; the current level number is this + 1
    static constexpr std::string_view LevelKey = "level";
    // integer: coins picked up during the current bonus level, taken back unless it is won
    static constexpr std::string_view BonusLevelResetCoinsCountKey = "lvl.b.r.c";
};

} // namespace wg
