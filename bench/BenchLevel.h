#pragma once
// Which level the benchmarks play: the shipped level with the most blocks (the widest blocks
// among equals), if it is a full 5 x 5 board; else the benchmark's own 5 x 5 level.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/sim/SimOptions.h"

namespace wg::bench {

struct LevelChoice {
    std::optional<int> levelNumber;                 // a shipped level, 1-based
    std::optional<std::filesystem::path> levelFile; // else this file
    std::string name;
    int blocks = 0;
    int blockWidth = 0; // cells per block side
};

std::filesystem::path ContentRoot();
LevelChoice ChooseLevel();
// One-block slides over every line in both directions, rows and columns interleaved so the
// board keeps changing and most moves meet new neighbours.
std::vector<sim::Move> MoveCycle();

} // namespace wg::bench
