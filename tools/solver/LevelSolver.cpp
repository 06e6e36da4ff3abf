/*
 * Turns a level file into a list of line rotations, then looks for a sequence of them that wins.
 * Load has to succeed before Solve or Play is called, because it fills the moves, the move limit,
 * the block width and the path of the file the game session opens. Solve extends lists of moves
 * and hands each one to Play, which runs it in a new session and returns the state as JSON. The
 * helpers read only that JSON: PositionKey drops repeated positions, Score ranks the rest and
 * RemainingGoals measures what is still open.
 */
#include "tools/solver/LevelSolver.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <unordered_set>

#include <unistd.h>

#include "game/sim/GameSession.h"
#include "engine/core/Log.h"

namespace wg::solver {
namespace {

using Clock = std::chrono::steady_clock;

// Thousands of sessions start and end during a search; their log lines (the level's content
// warnings) would bury the result.
class SilentLogSink final : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

struct Candidate {
    std::vector<sim::Move> moves;
    double score = 0.0;
    int remaining = 0;
};

// A missing key and a value that is not an integer both give the fallback, so neither stops a
// level from loading.
int IntOr(const Json& object, std::string_view key, int fallback) {
    const Json* value = object.Find(key);
    return value && value->IsInteger() ? static_cast<int>(value->Int()) : fallback;
}

std::vector<int32_t> Ints(const Json& list) {
    std::vector<int32_t> out;
    for (const Json& v : list.Items())
        if (v.IsInteger()) out.push_back(static_cast<int32_t>(v.Int()));
    return out;
}

// Each goal is clamped at zero before it is added, so an overshot goal cannot hide an open one:
// values 3 and -2 give 3, not 1.
int RemainingGoals(const Json& state) {
    int remaining = 0;
    for (const Json& goal : state["goals"].Items()) remaining += std::max(0, static_cast<int>(goal["value"].Int()));
    return remaining;
}

// Same board, jellies, rockets and goals: the same position for the search. Jelly ids are
// renumbered in order of first appearance because ids differ between plays.
std::string PositionKey(const Json& state) {
    std::ostringstream key;
    for (const Json& row : state["board"].Items()) {
        for (const Json& cell : row.Items()) key << (cell.IsNull() ? "_" : cell.Text().substr(0, 2));
        key << '/';
    }
    std::map<int64_t, int> renumbered;
    for (const Json& row : state["jellies"].Items()) {
        for (const Json& cell : row.Items()) {
            if (cell.IsNull()) {
                key << "_,";
                continue;
            }
            // The size is read before the insertion, so a new id gets the next free number and a
            // known id keeps its own: 41, 41, 17 become 0, 0, 1.
            const auto [it, added] = renumbered.emplace(cell.Int(), static_cast<int>(renumbered.size()));
            key << it->second << ',';
        }
        key << '/';
    }
    // Rockets and goals go in as written, so the same rockets listed in another order make another
    // key.
    key << wg::WriteJson(state["rockets"]) << wg::WriteJson(state["goals"]);
    return key.str();
}

// Goal progress first; then what makes progress likely on the next moves: open-goal colour that
// faces the same colour across a block line in some rotation of a row or column, open-goal
// jellies that carry a rocket, and how much open-goal colour is on the board at all.
double Score(const Json& state, int initialRemaining, int blockWidth) {
    // Higher is better. The weights let one goal unit outweigh several rockets: on 4 by 4 blocks,
    // 2 units of progress, 1 rocket, 8 facing pairs and 20 goal cells give 200 + 6 + 8 / 8 + 1 =
    // 208.
    const int remaining = RemainingGoals(state);
    std::unordered_set<std::string> open;
    for (const Json& goal : state["goals"].Items())
        if (static_cast<int>(goal["value"].Int()) > 0) open.insert(goal["colorType"].Text());
    const Json& board = state["board"];
    const int rows = static_cast<int>(board.Size());
    const int columns = rows > 0 ? static_cast<int>(board[0].Size()) : 0;
    auto colorAt = [&](int r, int c) -> std::string {
        const Json& cell = board[static_cast<size_t>(r)][static_cast<size_t>(c)];
        return cell.IsNull() ? std::string() : cell.Text();
    };
    const int blockRows = rows / blockWidth;
    const int blockColumns = columns / blockWidth;

    double facing = 0.0;
    // Rotating block row br lines any of its blocks up under any block of row br - 1.
    for (int br = 1; br < blockRows; ++br)
        for (int a = 0; a < blockColumns; ++a)
            for (int b = 0; b < blockColumns; ++b)
                for (int j = 0; j < blockWidth; ++j) {
                    // Compares the two cell rows that touch at a block line: with blocks 2 wide
                    // and br = 1 these are rows 1 and 2. Every pair of blocks a and b is tried
                    // because a rotation can bring them together.
                    const std::string up = colorAt(br * blockWidth - 1, a * blockWidth + j);
                    if (!up.empty() && open.count(up) && up == colorAt(br * blockWidth, b * blockWidth + j)) facing += 1.0;
                }
    for (int bc = 1; bc < blockColumns; ++bc)
        for (int a = 0; a < blockRows; ++a)
            for (int b = 0; b < blockRows; ++b)
                for (int i = 0; i < blockWidth; ++i) {
                    // The same count across the vertical block lines: with blocks 2 wide and bc =
                    // 1, columns 1 and 2 are compared.
                    const std::string left = colorAt(a * blockWidth + i, bc * blockWidth - 1);
                    if (!left.empty() && open.count(left) && left == colorAt(b * blockWidth + i, bc * blockWidth)) facing += 1.0;
                }
    double goalCells = 0.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (open.count(colorAt(r, c))) goalCells += 1.0;
    double rockets = 0.0;
    for (const Json& rocket : state["rockets"].Items()) {
        if (rocket.Empty()) continue;
        // A rocket is a list of [row, column] cells, and the colour under its first cell stands
        // for the whole rocket.
        const Json& cell = rocket[0];
        if (open.count(colorAt(static_cast<int>(cell[0].Int()), static_cast<int>(cell[1].Int())))) rockets += 1.0;
    }
    const double progress = static_cast<double>(initialRemaining - remaining);
    // The facing count grows with the number of block pairs, so it is divided by the number of
    // lines; the lower bound of 1 prevents a division by zero on a board without blocks.
    return 100.0 * progress + 6.0 * rockets + facing / std::max(1, blockColumns + blockRows) + 0.05 * goalCells;
}

// The sign of `blocks` is the direction and also goes into the token: row 3 by -1 is "R3-1",
// column 0 by 2 is "C0+2".
sim::Move MakeMove(sim::Move::Axis axis, int index, int blocks) {
    sim::Move move;
    move.axis = axis;
    move.index = index;
    move.blocks = blocks;
    move.token = std::string(axis == sim::Move::Axis::Row ? "R" : "C") + std::to_string(index) + (blocks > 0 ? "+" : "-") +
                 std::to_string(std::abs(blocks));
    return move;
}

bool Contains(const std::vector<int32_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

std::string MovesText(const std::vector<sim::Move>& moves) {
    std::string text;
    for (const sim::Move& move : moves) {
        if (!text.empty()) text += ' ';
        text += move.token;
    }
    return text;
}

LevelSolver::LevelSolver(SolverConfig config) : _config(std::move(config)) {}

LevelSolver::~LevelSolver() {
    // Without a changed limit _playedFile is the caller's own level file, so only a copy written
    // by Load may be removed. The error_code overload keeps a failed removal from throwing out of
    // the destructor.
    if (_ownsPlayedFile) {
        std::error_code ignored;
        std::filesystem::remove(_playedFile, ignored);
    }
}

bool LevelSolver::Load(std::string& error) {
    std::ifstream in(_config.levelFile, std::ios::binary);
    if (!in) {
        error = _config.levelFile.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Json level = wg::ParseJson(text.str()).value_or(Json());
    if (!level.IsObject()) {
        error = _config.levelFile.string() + ": not a JSON object";
        return false;
    }
    const int blockWidth = IntOr(level, "blockWidth", 2);
    _blockWidth = blockWidth;
    const Json& cells = level["mainField"]["cells"];
    const int blockRows = static_cast<int>(cells.Size()) / blockWidth;
    const int blockColumns = blockRows > 0 ? static_cast<int>(cells[0].Size()) / blockWidth : 0;
    const std::vector<int32_t> lockedRows = Ints(level["lockedRowIndexes"]);
    const std::vector<int32_t> lockedColumns = Ints(level["lockedColumnIndexes"]);
    auto isBlock = [&](int br, int bc) {
        for (int i = 0; i < blockWidth; ++i)
            for (int j = 0; j < blockWidth; ++j)
                if (cells[static_cast<size_t>(br * blockWidth + i)][static_cast<size_t>(bc * blockWidth + j)] == "nan") return false;
        return true;
    };
    // A line rotates over the span from its first to its last block.
    auto addLine = [&](sim::Move::Axis axis, int index, int span) {
        // Distances past half the span become the shorter turn the other way: a span of 4 gives
        // +1, +2, -1 and a span of 5 gives +1, +2, -2, -1. A span of 1 adds nothing, and no move
        // has distance 0.
        for (int k = 1; k < span; ++k) _moves.push_back(MakeMove(axis, index, k <= span / 2 ? k : k - span));
    };
    for (int br = 0; br < blockRows; ++br) {
        if (Contains(lockedRows, br)) continue;
        // Gaps between the outer blocks count towards the span: blocks at 0, 1 and 3 give a span
        // of 4. A row without blocks leaves first at -1 and is skipped.
        int first = -1, last = -1;
        for (int bc = 0; bc < blockColumns; ++bc)
            if (isBlock(br, bc)) {
                if (first < 0) first = bc;
                last = bc;
            }
        if (first >= 0) addLine(sim::Move::Axis::Row, br, last - first + 1);
    }
    for (int bc = 0; bc < blockColumns; ++bc) {
        if (Contains(lockedColumns, bc)) continue;
        int first = -1, last = -1;
        for (int br = 0; br < blockRows; ++br)
            if (isBlock(br, bc)) {
                if (first < 0) first = br;
                last = br;
            }
        if (first >= 0) addLine(sim::Move::Axis::Column, bc, last - first + 1);
    }

    _levelMoveLimit = IntOr(level, "maxMovesCount", 0);
    _moveLimit = _config.moveLimit > 0 ? _config.moveLimit : _levelMoveLimit;
    _playedFile = _config.levelFile;
    // The session takes its level from a file, so another limit has to be written into a copy. The
    // process id in the name keeps solvers running at the same time from sharing one.
    if (_moveLimit != _levelMoveLimit) {
        level["maxMovesCount"] = _moveLimit;
        _playedFile = std::filesystem::temp_directory_path() /
                      ("wobblegrid-solver-" + std::to_string(getpid()) + "-" + _config.levelFile.filename().string());
        std::ofstream out(_playedFile, std::ios::binary);
        out << wg::WriteJson(level, {.indent = 1});
        if (!out) {
            error = _playedFile.string() + ": cannot be written";
            return false;
        }
        _ownsPlayedFile = true;
    }
    if (_moves.empty()) {
        error = _config.levelFile.string() + ": no line can move";
        return false;
    }
    return true;
}

LevelSolver::Played LevelSolver::Play(const std::vector<sim::Move>& moves) const {
    SilentLogSink silent;
    Log::SetSink(&silent);
    Played played;
    {
        // The inner scope destroys the session while the silent sink is still set, so anything
        // logged during its destruction is swallowed too.
        sim::SessionConfig config;
        config.seed = _config.seed;
        config.contentRoot = _config.contentRoot;
        config.levelFile = _playedFile;
        config.levelNumber = _config.levelNumber;
        sim::GameSession session(config);
        played.ok = session.Start(played.error);
        // Stops at the first move that fails, or as soon as the game is won or lost; later moves
        // in the list are then not played.
        for (size_t i = 0; played.ok && i < moves.size() && session.CurrentOutcome() == sim::Outcome::Playing; ++i)
            played.ok = session.Play(moves[i], played.error);
        if (played.ok) {
            played.state = session.State();
            played.outcome = played.state["outcome"].Text();
        }
        session.Finish();
    }
    // The sink is a local object, so Log must not keep its address after the return.
    Log::SetSink(nullptr);
    return played;
}

SolveResult LevelSolver::Solve(const std::vector<sim::Move>& prefix, double seconds, int beamWidth) {
    SolveResult result;
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(std::min(seconds, _config.secondsLimit)));
    const size_t width = static_cast<size_t>(beamWidth > 0 ? beamWidth : _config.beamWidth);
    // Every return of Solve goes through here, so the elapsed time is filled in for errors and
    // timeouts as well.
    auto finish = [&]() {
        result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        return result;
    };

    const Played root = Play(prefix);
    ++result.playedLists;
    if (!root.ok) {
        result.error = root.error;
        return finish();
    }
    if (root.outcome == "won") {
        result.won = true;
        result.moves = prefix;
        return finish();
    }
    if (root.outcome == "lost") return finish();
    // Progress is measured from the start of the level, not from the end of the prefix. With 10
    // open at the start, 7 after the prefix and 5 after a child, the child's progress is 5.
    const Played start = prefix.empty() ? root : Play({});
    const int initialRemaining = RemainingGoals(start.state);
    // The same seed and prefix length give the same noise. It stays below 0.01, less than the 0.05
    // of one goal cell, so it mainly separates equal scores.
    std::mt19937 noise(static_cast<uint32_t>(_config.seed * 7919u + prefix.size()));
    std::uniform_real_distribution<double> jitter(0.0, 0.01);
    // Kept for all lengths: a position met again later has used more moves, so it is dropped.
    // Positions the beam cut stay in the set too.
    std::unordered_set<std::string> seen{PositionKey(root.state)};
    std::vector<Candidate> beam{{prefix, 0.0, RemainingGoals(root.state)}};
    result.bestRemaining = beam.front().remaining;

    // `depth` is the length of the lists in the beam, so a limit of 20 and a prefix of 1 allow 19
    // rounds. An empty beam means that no extension gave a new position still in play.
    for (size_t depth = prefix.size(); depth < static_cast<size_t>(_moveLimit) && !beam.empty(); ++depth) {
        std::vector<Candidate> next;
        for (const Candidate& parent : beam) {
            for (const sim::Move& move : _moves) {
                // Tested before each play, so a play already begun may run past the deadline. The
                // result then has won false and the best remaining value so far.
                if (Clock::now() > deadline) return finish();
                Candidate child{parent.moves, 0.0, 0};
                child.moves.push_back(move);
                const Played played = Play(child.moves);
                ++result.playedLists;
                if (!played.ok || played.outcome == "lost") continue;
                if (played.outcome == "won") {
                    result.won = true;
                    result.moves = child.moves;
                    result.bestRemaining = 0;
                    return finish();
                }
                if (!seen.insert(PositionKey(played.state)).second) continue;
                child.remaining = RemainingGoals(played.state);
                child.score = Score(played.state, initialRemaining, _blockWidth) + jitter(noise);
                // Taken before the beam is cut, so it also covers lists that are not extended
                // further.
                result.bestRemaining = std::min(result.bestRemaining, child.remaining);
                next.push_back(std::move(child));
            }
        }
        // With 24 moves, 48 parents give up to 1152 children, and only the best 48 go on.
        std::sort(next.begin(), next.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
        if (next.size() > width) next.resize(width);
        beam = std::move(next);
    }
    return finish();
}

} // namespace wg::solver
