/*
 * Chooses the board and the slides that the benchmarks play. ChooseLevel walks the level list in
 * the settings under ContentRoot, counts the complete blocks of each level and keeps the largest,
 * turning to the benchmark's own file if none is big enough. A file that cannot be read or parsed
 * becomes an empty value and counts as zero blocks, so it loses the comparison without ending the
 * search. MoveCycle does not depend on the level chosen.
 */
#include "bench/BenchLevel.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace wg::bench {

namespace {

// Boards with fewer blocks than this are too small to stand for the largest board.
constexpr int kWantedBlocks = 25;

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJson(text.str()).value_or(Json());
}

// A missing or non-integer width means 2. Zero and negative widths pass through, and BlockCount
// rejects them before they could stall its loops.
int BlockWidth(const Json& level) {
    const Json* width = level.Find("blockWidth");
    return width && width->IsInteger() ? static_cast<int>(width->Int()) : 2;
}

// Blocks the board builds: the block squares whose cells are all coloured (a "nan" makes a hole).
// Between boards of as many blocks, the one with wider blocks holds more jellies.
int BlockCount(const Json& level) {
    if (!level.IsObject()) return 0;
    const int width = BlockWidth(level);
    const auto& cells = level["mainField"]["cells"];
    if (width <= 0 || !cells.IsArray() || cells.Empty() || !cells[0].IsArray()) return 0;
    // The first row sets the column count, and a later row that is shorter makes the blocks it
    // cuts into incomplete. Cells left over at the edge are not counted: 11 rows of width 2 give 5
    // block rows, since 10 + 2 > 11.
    const auto rows = static_cast<int>(cells.Size()), columns = static_cast<int>(cells[0].Size());
    int blocks = 0;
    for (int br = 0; br + width <= rows; br += width)
        for (int bc = 0; bc + width <= columns; bc += width) {
            bool full = true;
            for (int r = br; r < br + width && full; ++r)
                for (int c = bc; c < bc + width && full; ++c) {
                    const auto& row = cells[static_cast<size_t>(r)];
                    full = row.IsArray() && static_cast<size_t>(c) < row.Size() && row[static_cast<size_t>(c)] != "nan";
                }
            blocks += full ? 1 : 0;
        }
    return blocks;
}

} // namespace

std::filesystem::path ContentRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("WOBBLEGRID_CONTENT"); env && *env) return env;
    return WG_SOURCE_CONTENT_DIR;
}

LevelChoice ChooseLevel() {
    LevelChoice best;
    const std::filesystem::path root = ContentRoot();
    const Json settings = ReadJson(root / "settings/GameSettings.json");
    if (settings.IsObject() && settings.Contains("levelSettings")) {
        const auto& levels = settings["levelSettings"]["levels"];
        for (size_t i = 0; levels.IsArray() && i < levels.Size(); ++i) {
            // A skipped entry still uses up its index, so levelNumber remains the 1-based position
            // in the list.
            if (!levels[i].IsText()) continue;
            const Json json = ReadJson(root / levels[i].Text());
            const int blocks = BlockCount(json);
            const int width = json.IsObject() ? BlockWidth(json) : 0;
            // With equal blocks and equal width the earlier level stays. After 25 blocks of width
            // 2, a level with 25 of width 3 takes over.
            if (blocks > best.blocks || (blocks == best.blocks && width > best.blockWidth)) {
                best.blocks = blocks;
                best.blockWidth = width;
                best.levelNumber = static_cast<int>(i) + 1;
                best.name = levels[i].Text();
            }
        }
    }
    if (best.blocks >= kWantedBlocks) return best;
    // Sets levelFile and leaves levelNumber empty, the reverse of a shipped choice, so just one of
    // the two names the level.
    LevelChoice own;
    own.levelFile = std::filesystem::path(WG_BENCH_LEVELS_DIR) / "bench_5x5.json";
    own.blocks = BlockCount(ReadJson(*own.levelFile));
    own.name = own.levelFile->filename().string();
    return own;
}

std::vector<sim::Move> MoveCycle() {
    // Line numbers run from 0 to 4, which fits a board five blocks wide and high.
    static const char* const tokens[] = {"R0+1", "C1+1", "R2-1", "C3-1", "R4+1", "C0-1", "R1-1", "C4+1",
                                         "R3+1", "C2-1", "R2+1", "C2+1", "R0-1", "C4-1", "R4-1", "C0+1"};
    std::vector<sim::Move> moves;
    for (const char* token : tokens) {
        sim::Move move;
        std::string error;
        // A token that does not parse is dropped, so callers should wrap by the size of the
        // returned list.
        if (sim::ParseMove(token, move, error)) moves.push_back(move);
    }
    return moves;
}

} // namespace wg::bench
