#pragma once
// Content checks for level designers (the simulator's --check and the tests; the running game
// never calls them). Errors mark a level the board cannot play correctly; warnings mark a level
// that plays but probably not as meant. Block and hole are as defined in Level.h.
//
// Errors: a negative maxMovesCount; blockWidth below 1; whole blocks covering more than
// Level::maxBoardCells cells across or down; more than Level::maxGoals goals or
// Level::maxRefillPatterns refill patterns; no block at all; a hole strictly between the first and last block
// of a block row or column (the line cannot rotate); a locked row or column outside the board; a
// negative goal value; no refill pattern; a refill pattern that is not blockWidth x blockWidth,
// holds a nan cell, or has a colour the main field lacks.
// Warnings: a field that is not a whole number of blocks (the leftover cells are dropped); a goal
// colour missing from the field; a duplicate goal colour (both are counted down, the first first); no
// goals, or every goal 0 from the start (no goal can change, so the level is never won); a
// same-coloured region of a block or pattern that is not a rectangle (a jelly covers a rectangle);
// a starting field that already merges across a block border.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/Level.h"
#include "game/flow/LevelFinding.h"
#include "game/flow/LevelLoader.h"

namespace wg {

struct LevelCheckResult {
    // The level's name in messages (its file).
    std::string level;
    std::vector<LevelFinding> findings;
    bool hasErrors = false;

    void Add(LevelFindingSeverity severity, std::string field, std::string message);
    // One line per finding, "<level>: error: <field>: <reason>".
    std::vector<std::string> Lines() const;
    // Errors to the error log, warnings to the warning log.
    void WriteToLog() const;
};

namespace LevelCheck {
LevelCheckResult CheckLevel(const Level& level, std::string_view levelName);
// The loader's findings followed, when the file could be read, by CheckLevel's.
LevelCheckResult CheckLoaded(const LevelLoadResult& loaded);
// The settings' level list (paths in play order) and its loop start (1-based).
LevelCheckResult CheckLevelList(std::span<const std::string> levels, int32_t loopLevelsFromLevel,
                                std::string_view settingsName);
// The loop start clamped into 1 .. levelsCount, as the editor stores it; 1 for an empty list.
int32_t ClampLoopLevelsFromLevel(int32_t loopLevelsFromLevel, int32_t levelsCount);
} // namespace LevelCheck

} // namespace wg
