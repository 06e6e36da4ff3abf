#pragma once
// A world with a board built from the game's own jelly and block templates and a level written
// as rows of letters: r g p y b for the colours, '.' for nan. Each block is named by a letter of
// its own (A, B, ... in build order, row by row) so tests can follow blocks as they move.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/board/JellyBlocksController.h"
#include "game/flow/Level.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyTemplates.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/PresentationSettings.h"
#include "tests/support/GameFixture.h"

namespace wg::test {

inline JellyColorType ColorOfLetter(char letter) {
    switch (letter) {
    case 'r': return JellyColorType::red;
    case 'g': return JellyColorType::green;
    case 'p': return JellyColorType::purple;
    case 'y': return JellyColorType::yellow;
    case 'b': return JellyColorType::blue;
    default: return JellyColorType::nan;
    }
}

// The letter of a colour as the fixtures write boards; '.' for no colour.
inline char LetterOfColor(JellyColorType color) {
    switch (color) {
    case JellyColorType::red: return 'r';
    case JellyColorType::green: return 'g';
    case JellyColorType::purple: return 'p';
    case JellyColorType::yellow: return 'y';
    case JellyColorType::blue: return 'b';
    default: return '.';
    }
}

// Rows of equal length; the refill pattern is a blockWidth square of alternating colours.
inline Level MakeLevel(const std::vector<std::string>& rows, int blockWidth) {
    Level level;
    level.blockWidth = blockWidth;
    const int height = static_cast<int>(rows.size());
    const int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    level.mainField.colorMatrix.Resize({width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            level.mainField.colorMatrix.SetCell(x, y, ColorOfLetter(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    ColorTypeMatrix pattern;
    pattern.colorMatrix.Resize({blockWidth, blockWidth});
    for (int y = 0; y < blockWidth; ++y)
        for (int x = 0; x < blockWidth; ++x)
            pattern.colorMatrix.SetCell(x, y, (x + y) % 2 == 0 ? JellyColorType::green : JellyColorType::yellow);
    level.randomColorMatricesInEmptyBlock.push_back(pattern);
    return level;
}

class BoardTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        gameSettings = SettingsAssetManager::GetSettingsAsset<GameSettings>();
        presentation = SettingsAssetManager::GetSettingsAsset<PresentationSettings>();
        ASSERT_NE(gameSettings, nullptr);
        ASSERT_NE(presentation, nullptr);
    }

    // The templates take the cell width current at this call.
    JellyBlocksController& CreateBoard(int blockWidth) {
        const float cellWidth = gameSettings->jellySettings.JellyViewWidth;
        GameObject& rocket = JellyTemplates::CreateRocketModel(world(), *presentation);
        GameObject& jelly = JellyTemplates::CreateJelly(world(), *presentation, cellWidth, &rocket);
        GameObject& block =
            JellyTemplates::CreateJellyBlock(world(), *presentation, cellWidth * static_cast<float>(blockWidth));
        GameObject& object = world().CreateObject("Board");
        // Templates are set before the board wakes, as the editor would have them.
        object.SetActive(false);
        auto& controller = object.AddComponent<JellyBlocksController>();
        controller.jellyViewTemplate = jelly.GetComponent<JellyView>();
        controller.jellyBlockTemplate = block.GetComponent<JellyBlock>();
        object.SetActive(true);
        board = &controller;
        return controller;
    }

    // Built and stopped before the start-of-level merge can change anything.
    JellyBlocksController& BuildFrozen(const std::vector<std::string>& rows, int blockWidth) {
        JellyBlocksController& b = board ? *board : CreateBoard(blockWidth);
        b.Build(MakeLevel(rows, blockWidth));
        b.DisableActions();
        NameBlocks();
        return b;
    }

    // Frames until the board takes a slide; false after `seconds` without.
    bool SettleUntilReady(float seconds = 60.0f) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds; t += dt) {
            if (board->IsReadyForSlide()) return true;
            Step(1, dt);
        }
        return board->IsReadyForSlide();
    }

    void NameBlocks() {
        names.clear();
        char next = 'A';
        board->PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) { names[&block] = next++; });
    }

    // The board as block letters, rows joined with '/', '.' for a hole.
    std::string Letters() const {
        std::string out;
        for (int r = 0; r < board->BlocksRowsCount(); ++r) {
            if (r > 0) out += '/';
            for (int c = 0; c < board->BlocksColumnsCount(); ++c) {
                const JellyBlock* block = board->FindBlockAt({c, r});
                out += block ? names.at(block) : '.';
            }
        }
        return out;
    }

    JellyBlock& At(int column, int row) const {
        JellyBlock* block = board->FindBlockAt({column, row});
        EXPECT_NE(block, nullptr) << "no block at " << column << ":" << row;
        return *block;
    }

    JellyView* JellyAt(int blockColumn, int blockRow, int cellColumn, int cellRow) const {
        return At(blockColumn, blockRow).FindJellyViewAt(MatrixIndex{cellColumn, cellRow});
    }

    GameSettings* gameSettings = nullptr;
    PresentationSettings* presentation = nullptr;
    JellyBlocksController* board = nullptr;
    std::map<const JellyBlock*, char> names;
};

} // namespace wg::test
