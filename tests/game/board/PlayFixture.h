#pragma once
// Boards of one-cell blocks (one jelly each) with short, known delays, played through the board's
// own entry points with the frame loop stepped. Refills draw from all five colours, so a refilled
// block can always avoid pairing with its neighbours and every turn settles.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/states/StateMergeBlocks.h"
#include "game/board/states/StateSlideBlocks.h"
#include "tests/game/board/BoardFixture.h"

namespace wg::test::play {


// What the board raised, in order, with the game time of each.
struct BoardEventLog {
    struct Entry {
        std::string text;
        double time = 0.0;
    };

    void OnSlided() { Add("slided"); }
    void OnReach(JellyColorType color, int count) { Add("reach " + std::string(EnumName(color)) + " " + std::to_string(count)); }
    void OnMerged(JellyColorType color, int count) { Add("merged " + std::string(EnumName(color)) + " " + std::to_string(count)); }
    void OnReady() { Add("ready"); }

    void Add(std::string text) { entries.push_back({std::move(text), World::Current()->Time().time}); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.text);
        return out;
    }
    // Game time of the n-th entry with that text; negative when there is none.
    double TimeOf(const std::string& text, int occurrence = 0) const {
        for (const Entry& e : entries)
            if (e.text == text && occurrence-- == 0) return e.time;
        return -1.0;
    }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.text == text; }));
    }

    std::vector<Entry> entries;
};

class PlayTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        if (HasFatalFailure()) return;
        GameSettings::JellySettings& s = gameSettings->jellySettings;
        s.JellyViewWidth = 1.0f;
        s.DistanceBetweenJellyBlocks = 0.2f; // block pitch 1.2
        s.DelayBeforeMerge = 0.2f;
        s.DelayBetweenMerge = 0.1f;
        s.DelayAfterMerge = 0.3f;
        s.MergeAnimationFlyDuration = 0.25f;
        s.MergeAnimationFlyToCounterDuration = 0.25f;
        s.MergeAnimationScaleDuration = 0.15f;
        s.ExtendAnimationDuration = 0.2f;
        s.DelayAfterExtend = 0.1f;
        s.JellyShowAnimationDuration = 0.1f;
        s.JellyHideAnimationDuration = 0.1f;
    }

    static Level MakePlayLevel(const std::vector<std::string>& rows) {
        Level level = MakeLevel(rows, 1);
        level.randomColorMatricesInEmptyBlock.clear();
        for (JellyColorType color : {JellyColorType::red, JellyColorType::green, JellyColorType::purple,
                                     JellyColorType::yellow, JellyColorType::blue}) {
            ColorTypeMatrix pattern;
            pattern.colorMatrix.Resize({1, 1});
            pattern.colorMatrix.SetCell(0, 0, color);
            level.randomColorMatricesInEmptyBlock.push_back(pattern);
        }
        return level;
    }

    // A board with one-cell blocks, listened to by `events`.
    JellyBlocksController& CreatePlayBoard() {
        JellyBlocksController& b = CreateBoard(1);
        b.onJellyBlocksMatrixSlided.Subscribe<&BoardEventLog::OnSlided>(&events);
        b.onJelliesReachMergePoint.Subscribe<&BoardEventLog::OnReach>(&events);
        b.onJelliesMerged.Subscribe<&BoardEventLog::OnMerged>(&events);
        b.onReadyForSlide.Subscribe<&BoardEventLog::OnReady>(&events);
        return b;
    }

    JellyBlocksController& BuildPlayBoard(const std::vector<std::string>& rows) {
        level = MakePlayLevel(rows);
        JellyBlocksController& b = board ? *board : CreatePlayBoard();
        b.Build(level);
        NameBlocks();
        return b;
    }

    // Block colours, rows joined with '/': '.' a hole, '_' a block without jelly.
    std::string Colors() const {
        std::string out;
        for (int r = 0; r < board->BlocksRowsCount(); ++r) {
            if (r > 0) out += '/';
            for (int c = 0; c < board->BlocksColumnsCount(); ++c) {
                JellyBlock* block = board->FindBlockAt({c, r});
                if (!block) {
                    out += '.';
                    continue;
                }
                JellyView* jelly = block->FindJellyViewAt(MatrixIndex{0, 0});
                out += jelly ? LetterOfColor(jelly->ColorType()) : '_';
            }
        }
        return out;
    }

    JellyBlocksController::StateSlideBlocks& HorizontalSlide() const {
        return *board->GetState<JellyBlocksController::StateSlideBlocks>(
            JellyBlocksController::StateKind::SlideBlocksHorizontally);
    }

    // Frames of dt until the board takes a slide; false after `seconds` without.
    bool PlayUntilReady(float dt = 1.0f / 60.0f, float seconds = 30.0f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            if (board->IsReadyForSlide()) return true;
            Step(1, dt);
        }
        return board->IsReadyForSlide();
    }

    // One whole move: grab the block, drag by `distance` in steps of at most `step` (one a frame),
    // release, and play until the board is ready again.
    bool PlayRowMove(int column, int row, float distance, float dt = 1.0f / 60.0f, float step = 0.3f) {
        board->StartSlideHorizontal(At(column, row));
        Drag(distance, step, [this](float d) { board->ApplyHorizontalSlideDelta(d); }, dt);
        board->FinishSlideHorizontal();
        return PlayUntilReady(dt);
    }
    bool PlayColumnMove(int column, int row, float distance, float dt = 1.0f / 60.0f, float step = 0.3f) {
        board->StartSlideVertical(At(column, row));
        Drag(distance, step, [this](float d) { board->ApplyVerticalSlideDelta(d); }, dt);
        board->FinishSlideVertical();
        return PlayUntilReady(dt);
    }

    // Jellies out of their pool (on the board, or still merging), and those on the board.
    std::size_t JelliesOut() const { return board->JellyViewPool()->OutOfPoolCount(); }
    std::size_t JelliesOnBoard() const {
        std::size_t count = 0;
        board->PerformActionOnEachJellyBlockInMatrix(
            [&](JellyBlock& block) { count += static_cast<std::size_t>(block.GetJelliesCount()); });
        return count;
    }

    Level level;
    BoardEventLog events;

private:
    template <class F>
    void Drag(float distance, float step, F apply, float dt) {
        float left = distance;
        while (std::abs(left) > 1e-6f) {
            const float d = std::clamp(left, -step, step);
            apply(d);
            left -= d;
            Step(1, dt);
        }
    }
};

} // namespace wg::test::play
