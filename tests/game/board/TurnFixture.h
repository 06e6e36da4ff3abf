#pragma once
// The second half of a turn on a real board: levels with their own refill patterns, the player's
// level number, a refill provider that writes down what the board asked of it, and the rockets
// armed on the board.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/board/IColorMatrixProvider.h"
#include "game/board/SimpleColorMatrixProvider.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "tests/game/board/BoardFixture.h"

namespace wg::test {

inline ColorTypeMatrix PatternOf(const std::vector<std::string>& rows) {
    ColorTypeMatrix pattern;
    const int height = static_cast<int>(rows.size());
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    pattern.colorMatrix.Resize({width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pattern.colorMatrix.SetCell(x, y, ColorOfLetter(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    return pattern;
}

// A single-colour square pattern of the block width.
inline ColorTypeMatrix SolidPattern(char letter, int blockWidth) {
    return PatternOf(std::vector<std::string>(static_cast<std::size_t>(blockWidth),
                                              std::string(static_cast<std::size_t>(blockWidth), letter)));
}

inline Level MakeTurnLevel(const std::vector<std::string>& rows, int blockWidth, std::vector<ColorTypeMatrix> patterns,
                           float difficulty = 0.0f) {
    Level level = MakeLevel(rows, blockWidth);
    level.randomColorMatricesInEmptyBlock = std::move(patterns);
    level.difficulty = difficulty;
    return level;
}


// Passes every request on and writes it down: "start", "next r", "random g" (the pattern's
// top-left colour).
class RecordingColorMatrixProvider final : public IColorMatrixProvider {
public:
    explicit RecordingColorMatrixProvider(std::shared_ptr<IColorMatrixProvider> inner) : _inner(std::move(inner)) {}

    bool HasNextColorMatrix() const override { return _inner->HasNextColorMatrix(); }
    void StartOver() override {
        calls.push_back("start");
        _inner->StartOver();
    }
    const ColorMatrix* ProvideNextColorMatrix() override { return Note("next", _inner->ProvideNextColorMatrix()); }
    const ColorMatrix* ProvideRandomColorMatrix() override { return Note("random", _inner->ProvideRandomColorMatrix()); }

    std::vector<std::string> calls;

private:
    const ColorMatrix* Note(const char* what, const ColorMatrix* matrix) {
        std::string entry(what);
        if (matrix && !matrix->empty() && !matrix->front().empty()) entry += std::string(" ") + LetterOfColor(matrix->front().front());
        else entry += " none";
        calls.push_back(entry);
        return matrix;
    }
    std::shared_ptr<IColorMatrixProvider> _inner;
};

class TurnTest : public BoardTest {
protected:
    // The level number the rules see (1 for the first level).
    static void SetPlayerLevel(int level) { PlayerPrefs::SetInt(PrefsKeysGame::LevelKey, level - 1); }

    // Builds the level; the start-of-level merge runs as frames are stepped. With `record`, the
    // board's refills go through a recording provider of the same patterns.
    JellyBlocksController& Play(const Level& level, int blockWidth, bool record = false) {
        JellyBlocksController& b = board ? *board : CreateBoard(blockWidth);
        b.Build(level);
        if (record) {
            recorder = std::make_shared<RecordingColorMatrixProvider>(std::make_shared<SimpleColorMatrixProvider>(
                level.randomColorMatricesInEmptyBlock, nullptr, level.difficulty));
            b.SetColorMatrixProvider(recorder);
        }
        NameBlocks();
        return b;
    }

    // Every cell of the board as colour letters, rows of cells joined with '/', ' ' for a hole.
    std::string Colors() const {
        std::string out;
        int cellsPerBlock = 0;
        board->PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) { cellsPerBlock = block.RowsCount(); });
        for (int r = 0; r < board->BlocksRowsCount(); ++r)
            for (int i = 0; i < cellsPerBlock; ++i) {
                if (!out.empty()) out += '/';
                for (int c = 0; c < board->BlocksColumnsCount(); ++c)
                    for (int j = 0; j < cellsPerBlock; ++j) {
                        JellyBlock* block = board->FindBlockAt({c, r});
                        out += block ? LetterOfColor(block->GetColorTypeAt(MatrixIndex{j, i})) : ' ';
                    }
            }
        return out;
    }

    // Block cells of every jelly whose rocket is armed, "c:r".
    std::vector<std::string> ArmedRocketBlocks() const {
        std::vector<std::string> out;
        for (int r = 0; r < board->BlocksRowsCount(); ++r)
            for (int c = 0; c < board->BlocksColumnsCount(); ++c) {
                JellyBlock* block = board->FindBlockAt({c, r});
                if (!block) continue;
                for (int i = 0; i < block->GetJelliesCount(); ++i) {
                    JellyView* jelly = block->FindJellyViewAt(i);
                    auto* rocket = jelly ? jelly->FindBooster<JellyBoosterRocket>() : nullptr;
                    if (rocket && rocket->IsReadyForUse()) out.push_back(std::to_string(c) + ":" + std::to_string(r));
                }
            }
        return out;
    }

    std::shared_ptr<RecordingColorMatrixProvider> recorder;
};

} // namespace wg::test
