#pragma once
// Searches for a move list that wins a level, by playing every candidate through the headless
// game from the start (GameSession): the game keeps no copyable state, and a replay is exact for a
// given seed, so a list found here wins the same way in the simulator and in the game.
//
// The search is a beam search by move count: every list of the current length is extended by each
// possible move, the results are ranked by goal progress and a few board features, and the best
// `beamWidth` distinct boards go on to the next length. The first winning list found is therefore
// among the shortest the beam saw.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

#include "game/sim/SimOptions.h"

namespace wg::solver {

struct SolverConfig {
    std::filesystem::path contentRoot;
    std::filesystem::path levelFile;
    // The player's level number the rules see (rockets are armed from level 4 on).
    int levelNumber = 1;
    uint64_t seed = 1;
    // Moves the search may use; 0 keeps the level's own limit. A larger value lets the search
    // measure how many moves a level needs before its limit is set.
    int moveLimit = 0;
    int beamWidth = 48;
    double secondsLimit = 60.0;
};

struct SolveResult {
    bool won = false;
    std::vector<sim::Move> moves;
    int64_t playedLists = 0;
    double seconds = 0.0;
    // Goal value still open at the best list seen, when nothing won.
    int bestRemaining = 0;
    std::string error;
};

class LevelSolver {
public:
    explicit LevelSolver(SolverConfig config);
    ~LevelSolver();
    LevelSolver(const LevelSolver&) = delete;
    LevelSolver& operator=(const LevelSolver&) = delete;

    // Reads the level and lists its possible moves. False with one line on failure.
    bool Load(std::string& error);

    // Searches for a winning list that starts with `prefix`, within `seconds` (capped by the
    // config's limit) and with `beamWidth` (0: the config's).
    SolveResult Solve(const std::vector<sim::Move>& prefix, double seconds, int beamWidth = 0);

    // Every move that changes the board's order: each unlocked line with two or more blocks,
    // rotated by every distance it has, written as the shorter drag.
    const std::vector<sim::Move>& PossibleMoves() const { return _moves; }
    int MoveLimit() const { return _moveLimit; }
    int LevelMoveLimit() const { return _levelMoveLimit; }

    struct Played {
        bool ok = false;
        std::string outcome; // playing, won or lost
        Json state;
        std::string error;
    };
    // Plays the list from the start of the level.
    Played Play(const std::vector<sim::Move>& moves) const;

private:
    SolverConfig _config;
    std::filesystem::path _playedFile; // the level as played: the file, or a copy with another limit
    std::vector<sim::Move> _moves;
    int _moveLimit = 0;
    int _levelMoveLimit = 0;
    int _blockWidth = 2;
    bool _ownsPlayedFile = false;
};

std::string MovesText(const std::vector<sim::Move>& moves);

} // namespace wg::solver
