#pragma once
#include <cstdint>

#include "game/board/JellyColorType.h"

namespace wg {

// One colour goal of a level: how many jellies of the colour are still to be merged. The goals
// controller counts the spawned level's own records down in place.
struct LevelGoal {
    int32_t value = 0;
    JellyColorType colorType = JellyColorType::nan;

    LevelGoal() = default;
    explicit LevelGoal(JellyColorType color) : colorType(color) {}
    LevelGoal(JellyColorType color, int32_t count) : value(count), colorType(color) {}

    friend bool operator==(const LevelGoal&, const LevelGoal&) = default;
};

} // namespace wg
