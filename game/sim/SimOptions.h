#pragma once
// The simulator's command line.
//   wobblegrid-sim [--level FILE] [--level-number N] [--seed S] [--prefs FILE] [--content DIR]
//                  [--moves "R0+1 C2-1 ..."] [--frame-time SECONDS] [--board]
//   wobblegrid-sim --check FILE
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wg::sim {

// One move: drag block row `index` (or column) by `blocks` block pitches. Positive is right for
// rows and up (towards row 0) for columns.
struct Move {
    enum class Axis { Row, Column };
    Axis axis = Axis::Row;
    int index = 0;
    int blocks = 0;
    std::string token; // as written
};

// The --frame-time range: below a millisecond a run would need minutes of frames for seconds of
// play; above 0.1 s a frame skips over what it should show.
inline constexpr float kMinFrameTime = 0.001f;
inline constexpr float kMaxFrameTime = 0.1f;

struct Options {
    std::optional<std::string> levelFile;
    std::optional<int> levelNumber; // 1-based, as the rules see it
    uint64_t seed = 1;
    std::optional<std::string> prefsFile;
    std::optional<std::string> contentDir;
    std::vector<Move> moves;
    std::optional<std::string> checkFile;
    float frameTime = 1.0f / 60.0f;
    bool printBoards = false; // a readable board per step on stderr
    bool demo = false;        // a short scripted demonstration (make play)
    bool help = false;
};

// Parses "R0+1" / "C2-1". False with a reason on a bad token.
bool ParseMove(const std::string& token, Move& out, std::string& error);
// Parses the whole command line; false with one line naming the bad argument.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string Usage();

} // namespace wg::sim
