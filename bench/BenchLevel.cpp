#include "bench/BenchLevel.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace wg::bench {

namespace {

// Boards with fewer blocks than this are too small to stand for the largest board.
constexpr int kWantedBlocks = 25;

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return {};
    return nlohmann::json::parse(in, nullptr, false);
}

// Blocks the board builds: the block squares whose cells are all coloured (a "nan" makes a hole).
// Between boards of as many blocks, the one with wider blocks holds more jellies.
int BlockCount(const nlohmann::json& level) {
    if (!level.is_object()) return 0;
    const int width = level.value("blockWidth", 2);
    const auto& cells = level["mainField"]["cells"];
    if (width <= 0 || !cells.is_array() || cells.empty() || !cells[0].is_array()) return 0;
    const auto rows = static_cast<int>(cells.size()), columns = static_cast<int>(cells[0].size());
    int blocks = 0;
    for (int br = 0; br + width <= rows; br += width)
        for (int bc = 0; bc + width <= columns; bc += width) {
            bool full = true;
            for (int r = br; r < br + width && full; ++r)
                for (int c = bc; c < bc + width && full; ++c) {
                    const auto& row = cells[static_cast<size_t>(r)];
                    full = row.is_array() && static_cast<size_t>(c) < row.size() && row[static_cast<size_t>(c)] != "nan";
                }
            blocks += full ? 1 : 0;
        }
    return blocks;
}

} // namespace

std::filesystem::path ContentRoot() {
    if (const char* env = std::getenv("WOBBLEGRID_CONTENT"); env && *env) return env;
    return WG_SOURCE_CONTENT_DIR;
}

LevelChoice ChooseLevel() {
    LevelChoice best;
    const std::filesystem::path root = ContentRoot();
    const nlohmann::json settings = ReadJson(root / "settings/GameSettings.json");
    if (settings.is_object() && settings.contains("levelSettings")) {
        const auto& levels = settings["levelSettings"]["levels"];
        for (size_t i = 0; levels.is_array() && i < levels.size(); ++i) {
            if (!levels[i].is_string()) continue;
            const nlohmann::json json = ReadJson(root / levels[i].get<std::string>());
            const int blocks = BlockCount(json);
            const int width = json.is_object() ? json.value("blockWidth", 2) : 0;
            if (blocks > best.blocks || (blocks == best.blocks && width > best.blockWidth)) {
                best.blocks = blocks;
                best.blockWidth = width;
                best.levelNumber = static_cast<int>(i) + 1;
                best.name = levels[i].get<std::string>();
            }
        }
    }
    if (best.blocks >= kWantedBlocks) return best;
    LevelChoice own;
    own.levelFile = std::filesystem::path(WG_BENCH_LEVELS_DIR) / "bench_5x5.json";
    own.blocks = BlockCount(ReadJson(*own.levelFile));
    own.name = own.levelFile->filename().string();
    return own;
}

std::vector<sim::Move> MoveCycle() {
    static const char* const tokens[] = {"R0+1", "C1+1", "R2-1", "C3-1", "R4+1", "C0-1", "R1-1", "C4+1",
                                         "R3+1", "C2-1", "R2+1", "C2+1", "R0-1", "C4-1", "R4-1", "C0+1"};
    std::vector<sim::Move> moves;
    for (const char* token : tokens) {
        sim::Move move;
        std::string error;
        if (sim::ParseMove(token, move, error)) moves.push_back(move);
    }
    return moves;
}

} // namespace wg::bench
