// wobblegrid-pace [--content DIR] [--max-median S] [--max-turn S] [--list] SOLUTIONS.json
//
// Plays every level of the game settings' list with its move list from SOLUTIONS.json, as the
// player's level number, and measures each turn from the release to the board being ready for the
// next slide (or the level ending). Prints one JSON object: the number of turns, their median and
// maximum in seconds and the slowest turn. Exit 0 within the limits given, 1 beyond them, 2 on bad
// input. --list writes every turn on stderr.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "game/sim/GameSession.h"
#include "game/sim/SimOptions.h"

namespace {

using wg::Json;

// The document in a file; null when it cannot be read or is not JSON.
Json ReadDocument(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through rdbuf leaves the state of the input stream alone, so this tests whether the
    // file opened. A missing file and bad JSON both end as null, which the checks in main turn
    // into messages.
    return in ? wg::ParseJson(text.str()).value_or(Json()) : Json();
}

constexpr const char* kUsage =
    "usage: wobblegrid-pace [--content DIR] [--max-median S] [--max-turn S] [--list] SOLUTIONS.json\n";

struct Turn {
    double seconds = 0.0;
    std::string level;
    std::string move;
};

// Accepts the text only if all of it is one number of zero or more. For "1.5s" extraction stops at
// the s before the end, so the eof test rejects it; empty text fails to extract, and -1 fails the
// last comparison.
bool ReadNumber(const std::string& text, double& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof() && out >= 0.0;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> contentDir;
    std::optional<double> maxMedian;
    std::optional<double> maxTurn;
    std::string solutionsFile;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches none of the option branches and, as
        // it starts with a dash, cannot be the solutions file either, so it ends as an unknown
        // argument. A second file name ends there too.
        const bool hasValue = i + 1 < argc;
        double number = 0.0;
        if (arg == "--content" && hasValue) {
            contentDir = argv[++i];
        } else if ((arg == "--max-median" || arg == "--max-turn") && hasValue) {
            if (!ReadNumber(argv[++i], number)) {
                std::cerr << "wobblegrid-pace: " << arg << " needs a number of seconds, not " << argv[i] << "\n";
                return 2;
            }
            (arg == "--max-median" ? maxMedian : maxTurn) = number;
        } else if (arg == "--list") {
            list = true;
        } else if (!arg.empty() && arg[0] != '-' && solutionsFile.empty()) {
            solutionsFile = arg;
        } else {
            std::cerr << "wobblegrid-pace: unknown argument " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (solutionsFile.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const Json solutions = ReadDocument(solutionsFile);
    if (!solutions.IsObject()) {
        std::cerr << "wobblegrid-pace: " << solutionsFile << ": not a JSON object of level files and move lists\n";
        return 2;
    }
    const std::filesystem::path content = wg::Resources::FindContentRoot(contentDir, argv[0]);
    const Json settings = ReadDocument(content / "settings/GameSettings.json");
    if (!settings.Contains("levelSettings")) {
        std::cerr << "wobblegrid-pace: " << (content / "settings/GameSettings.json").string() << ": no level list\n";
        return 2;
    }

    std::vector<Turn> turns;
    // Level numbers start at 1 and follow the order of the list. A file listed twice is played
    // twice, under two numbers but with the same moves.
    int number = 0;
    for (const Json& entry : settings["levelSettings"]["levels"].Items()) {
        ++number;
        const std::string file = entry.Text();
        if (!solutions.Contains(file) || !solutions[file].IsText()) {
            std::cerr << "wobblegrid-pace: " << solutionsFile << ": no move list for " << file << "\n";
            return 2;
        }
        wg::sim::SessionConfig config;
        config.contentRoot = content;
        config.levelNumber = number;
        config.recordEvents = false;
        // Each level gets a new session, so its turns do not depend on how the level before it
        // ended.
        wg::sim::GameSession session(config);
        std::string error;
        if (!session.Start(error)) {
            std::cerr << "wobblegrid-pace: " << file << ": " << error << "\n";
            return 2;
        }
        std::istringstream moves(solutions[file].Text());
        std::string token;
        // Stops at the end of the move list or as soon as the level is no longer being played;
        // moves left over after that are neither parsed nor timed.
        while (moves >> token && session.CurrentOutcome() == wg::sim::Outcome::Playing) {
            wg::sim::Move move;
            if (!wg::sim::ParseMove(token, move, error) || !session.Play(move, error)) {
                std::cerr << "wobblegrid-pace: " << file << " " << token << ": " << error << "\n";
                return 2;
            }
            // Read straight after Play, while the session's last release is still the one of this
            // move.
            turns.push_back({session.LastReleaseToReadySeconds(), file, token});
        }
        session.Finish();
    }
    if (list)
        for (const Turn& turn : turns) std::cerr << turn.level << " " << turn.move << " " << turn.seconds << "\n";
    // Both the median and the slowest turn below need at least one element: an empty list would be
    // indexed out of range and its end iterator dereferenced.
    if (turns.empty()) {
        std::cerr << "wobblegrid-pace: no turns were played\n";
        return 2;
    }
    // The times are sorted in a list of their own, so turns keeps its playing order and each time
    // there stays with its level and move.
    std::vector<double> seconds;
    for (const Turn& turn : turns) seconds.push_back(turn.seconds);
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    // An odd count has a middle element; an even one takes the mean of the two in the middle. For
    // 0.4, 0.6, 1.0 and 1.2 that is elements 1 and 2, giving 0.8.
    const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2.0;
    // max_element returns the first of equal maxima, so in a tie the turn played earliest is
    // reported.
    const Turn& slowest = *std::max_element(turns.begin(), turns.end(),
                                            [](const Turn& a, const Turn& b) { return a.seconds < b.seconds; });
    // Rounds to whole milliseconds for the report only: 1.23456 becomes 1235 thousandths, printed
    // as 1.235. The limits below use the unrounded values, so a median of 0.8004 prints as 0.8 and
    // still exceeds a limit of 0.8.
    const auto rounded = [](double s) { return std::round(s * 1000.0) / 1000.0; };
    const Json report = Json::MakeObject({{"turns", n},
                                          {"medianSeconds", rounded(median)},
                                          {"maxSeconds", rounded(slowest.seconds)},
                                          {"slowest", Json::MakeObject({{"level", slowest.level}, {"move", slowest.move}})}});
    std::cout << wg::WriteJson(report, {.indent = -1, .sortKeys = true}) << "\n";
    // Both limits are checked before returning, so one run can report both. A time equal to its
    // limit passes, and a limit not given is not applied. The report is already on stdout by now,
    // whatever the exit status.
    bool within = true;
    if (maxMedian && median > *maxMedian) {
        std::cerr << "wobblegrid-pace: the median turn takes " << median << " s, more than " << *maxMedian << " s\n";
        within = false;
    }
    if (maxTurn && slowest.seconds > *maxTurn) {
        std::cerr << "wobblegrid-pace: " << slowest.level << " " << slowest.move << " takes " << slowest.seconds
                  << " s, more than " << *maxTurn << " s\n";
        within = false;
    }
    return within ? 0 : 1;
}
