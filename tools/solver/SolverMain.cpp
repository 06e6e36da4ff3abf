// wobblegrid-solver: finds a winning move list for a level through the headless game, and measures
// how forgiving the level is: of all possible first moves, how many still lead to a win within the
// move limit. One JSON object per run on stdout; progress and errors on stderr.
//
//   wobblegrid-solver [--content DIR] [--level-number N] [--seed S] [--move-limit M] [--beam B]
//                     [--seconds T] [--first-move-seconds T] [--first-move-beam B] [--no-first-moves]
//                     LEVEL.json
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "tools/solver/LevelSolver.h"

namespace {

using wg::Json;

const char* kUsage =
    "usage: wobblegrid-solver [--content DIR] [--level-number N] [--seed S] [--move-limit M] [--beam B]\n"
    "                         [--seconds T] [--first-move-seconds T] [--first-move-beam B] [--no-first-moves]\n"
    "                         LEVEL.json\n";

// stod stops at the first character it cannot use, so the length check is what rejects "12x" (2 of
// 3 characters read). Text without a number, or with one out of range, makes it throw and gives
// false.
bool ParseNumber(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the exit status: 0 when a win was found or help was asked for, 1 when the search found
// none, 2 for bad arguments or a level that could not be loaded or started.
int Run(const std::vector<std::string>& args, const char* argv0) {
    wg::solver::SolverConfig config;
    std::optional<std::string> contentDir;
    // Smaller than the main search's defaults of 60 seconds and a beam of 48, because this search
    // runs once for every possible move.
    double firstMoveSeconds = 4.0;
    int firstMoveBeam = 12;
    bool firstMoves = true;
    std::string levelFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps over the number only when it parses; the loop's own increment then moves on to the
        // next option.
        auto value = [&](double& out) {
            if (i + 1 >= args.size() || !ParseNumber(args[i + 1], out)) {
                std::cerr << "wobblegrid-solver: " << arg << " needs a number\n";
                return false;
            }
            ++i;
            return true;
        };
        // Options that hold whole numbers cut off the fraction, so "--beam 12.7" gives 12.
        double number = 0.0;
        if (arg == "--content" && i + 1 < args.size()) contentDir = args[++i];
        else if (arg == "--level-number") { if (!value(number)) return 2; config.levelNumber = static_cast<int>(number); }
        else if (arg == "--seed") { if (!value(number)) return 2; config.seed = static_cast<uint64_t>(number); }
        else if (arg == "--move-limit") { if (!value(number)) return 2; config.moveLimit = static_cast<int>(number); }
        else if (arg == "--beam") { if (!value(number)) return 2; config.beamWidth = static_cast<int>(number); }
        else if (arg == "--seconds") { if (!value(number)) return 2; config.secondsLimit = number; }
        else if (arg == "--first-move-seconds") { if (!value(number)) return 2; firstMoveSeconds = number; }
        else if (arg == "--first-move-beam") { if (!value(number)) return 2; firstMoveBeam = static_cast<int>(number); }
        else if (arg == "--no-first-moves") firstMoves = false;
        else if (arg == "--help" || arg == "-h") { std::cout << kUsage; return 0; }
        else if (!arg.empty() && arg[0] != '-' && levelFile.empty()) levelFile = arg;
        else {
            // A second level file, an empty argument and a --content with nothing after it end up
            // here as well as misspelt options.
            std::cerr << "wobblegrid-solver: unknown argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (levelFile.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    config.levelFile = levelFile;
    config.contentRoot = wg::Resources::FindContentRoot(contentDir, argv0);

    wg::solver::LevelSolver solver(config);
    std::string error;
    if (!solver.Load(error)) {
        std::cerr << "wobblegrid-solver: " << error << "\n";
        return 2;
    }
    const wg::solver::SolveResult found = solver.Solve({}, config.secondsLimit);
    // Only a failure to play the starting position sets the error. A search that merely finds no
    // win goes on and is reported with won false.
    if (!found.error.empty()) {
        std::cerr << "wobblegrid-solver: " << found.error << "\n";
        return 2;
    }
    Json out = Json::MakeObject({{"level", levelFile},
             {"levelNumber", config.levelNumber},
             {"won", found.won},
             {"moves", wg::solver::MovesText(found.moves)},
             {"length", found.moves.size()},
             {"moveLimit", solver.MoveLimit()},
             {"levelMoveLimit", solver.LevelMoveLimit()},
             {"bestRemaining", found.bestRemaining},
             {"playedLists", found.playedLists},
             {"seconds", found.seconds}});
    if (firstMoves) {
        int winning = 0;
        Json perMove = Json::MakeObject();
        for (const wg::sim::Move& move : solver.PossibleMoves()) {
            // Each move gets its own deadline, also capped by --seconds: 24 moves at 4 seconds can
            // add about 96 seconds. A false result means that no win was found within this time
            // and beam, not that none exists.
            const wg::solver::SolveResult from = solver.Solve({move}, firstMoveSeconds, firstMoveBeam);
            if (from.won) ++winning;
            // Tokens work as keys because each line and distance is listed once.
            perMove[move.token] = from.won;
        }
        out["firstMoves"] = solver.PossibleMoves().size();
        out["firstMovesWinning"] = winning;
        out["firstMoveWins"] = perMove;
    }
    std::cout << wg::WriteJson(out, {.indent = -1, .sortKeys = true}) << "\n";
    // The status depends on the main search alone; wins found from first moves do not change it.
    return found.won ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc), argv[0]);
    } catch (const std::exception& e) {
        // Exceptions share status 2 with the other errors, so 1 keeps meaning that no win was
        // found.
        std::cerr << "wobblegrid-solver: " << e.what() << "\n";
        return 2;
    }
}
