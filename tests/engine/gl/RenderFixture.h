/*
 * Runs a real game session on level 1, draws its world offscreen and lets tests compare pixels
 * with the colour table. SetUp brings up the context, the session and the renderer in that order;
 * a test then calls Render, which stores the pixels that ColorAt samples. Cells and Jellies supply
 * the world points and views to look at, and Nearest turns a sampled colour back into a jelly
 * type.
 */
#pragma once
// The scene renderer tests' fixture: an offscreen EGL framebuffer, the first shipped level built
// headlessly by the simulator's session, and helpers that find what the camera shows where.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gl/OffscreenContext.h"
#include "engine/gl/PngWriter.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/board/JellyBlocksController.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyView.h"
#include "game/sim/GameSession.h"

namespace wg::test {

// Context, renderer, PNG and the pixel lookup in ColorAt share this size; a mismatch would sample
// the wrong places.
inline constexpr int kWidth = 540;
inline constexpr int kHeight = 960;

// Index is column first, then row. The block is borrowed from the board, so a Cell is good only as
// long as that block lives.
struct Cell {
    JellyBlock* block;
    MatrixIndex index;
    glm::vec3 world;
};

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(_context.Create(kWidth, kHeight, error, 4)) << error;
        sim::SessionConfig config;
        config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
        config.levelNumber = 1;
        // Looks up onFrame on each call instead of copying it, so a test can set it after SetUp;
        // the frames stepped during SetUp find it empty.
        config.afterFrame = [this] {
            if (onFrame) onFrame();
        };
        _session = std::make_unique<sim::GameSession>(config);
        ASSERT_TRUE(_session->Start(error)) << error;
        // Past every grow-in and fade of the start.
        _session->Idle(60);
        ASSERT_TRUE(_renderer.Init(error)) << error;
    }

    World& GetWorld() { return _session->GetWorld(); }
    JellyBlocksController& Board() { return *_session->Board(); }

    // Overwrites _pixels, so colours read afterwards belong to this picture, and also saves it as
    // a PNG for viewing.
    void Render(const std::string& png) {
        _context.Bind();
        _renderer.Render(GetWorld(), kWidth, kHeight);
        _context.ReadPixels(_pixels);
        const std::filesystem::path folder = std::filesystem::path(WG_TEST_PNG_DIR);
        std::filesystem::create_directories(folder);
        std::string error;
        EXPECT_TRUE(gl::WritePng(folder / (png + ".png"), kWidth, kHeight, _pixels, error)) << error;
    }

    // Mean colour of a 5 x 5 patch around where the camera sees a world point, in [0, 1].
    glm::vec3 ColorAt(glm::vec3 world) const {
        // Viewport coordinates are fractions of the picture: (0.5, 0.5) becomes pixel (270, 480).
        // Y is not flipped, so the pixel rows must run the same way as the viewport's y. Render
        // must have filled _pixels before this.
        const glm::vec3 v = Camera::Main()->WorldToViewportPoint(world);
        const int cx = static_cast<int>(v.x * kWidth), cy = static_cast<int>(v.y * kHeight);
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                // At an edge the mean covers just the pixels inside the picture; a patch wholly
                // outside it gives black.
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                // Four bytes per pixel, row after row: pixel (270, 480) starts at (480 * 540 +
                // 270) * 4 = 1037880. The fourth byte is left out of the mean.
                const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
                sum += glm::vec3(_pixels[i], _pixels[i + 1], _pixels[i + 2]) / 255.0f;
                ++n;
            }
        return n > 0 ? sum / static_cast<float>(n) : sum;
    }

    // Every cell of every block with its centre in the world, at the jellies' top.
    std::vector<Cell> Cells() {
        std::vector<Cell> cells;
        const float cellWidth = Board().StaticDataService()->JellyViewWidth();
        for (const auto& row : Board().JellyBlocksMatrix())
            for (JellyBlock* block : row) {
                if (!block) continue;
                // Blocks are square, so the row count serves for the columns too.
                const int n = block->RowsCount();
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        const glm::vec3 local = IGameStaticDataService::CalculateLocalPosition(cellWidth, 0.0f, {n, n}, {c, r});
                        // The lift of 0.5 is added after the transform, so it is along the world's
                        // y whatever the block's own rotation or scale.
                        cells.push_back({block, {c, r}, block->mainBlockViewParent->TransformPoint(local) + glm::vec3(0, 0.5f, 0)});
                    }
            }
        return cells;
    }

    // A jelly that spans several cells is found once per cell, so repeats are dropped; the order
    // is that of first appearance. Cells without a jelly are passed over.
    std::vector<JellyView*> Jellies() {
        std::vector<JellyView*> out;
        for (const Cell& c : Cells())
            if (JellyView* j = c.block->FindJellyViewAt(c.index); j && std::find(out.begin(), out.end(), j) == out.end())
                out.push_back(j);
        return out;
    }

    static const GameSettings& Settings() { return *SettingsAssetManager::GetSettingsAsset<GameSettings>(); }
    // A type missing from the table gives -1 in each channel, which no sampled colour in [0, 1]
    // can equal, so a comparison fails visibly instead of matching black.
    static glm::vec3 TableColor(JellyColorType type, int property) {
        const ColorMaterial* entry = Settings().colorSettings.Find(type);
        return entry ? glm::vec3(entry->colorSharedMaterial->GetColor(property)) : glm::vec3(-1.0f);
    }
    static glm::vec3 MainColor(JellyColorType type) { return TableColor(type, Shader::PropertyToID("_Color")); }

    // The colour-table entry whose main colour is nearest.
    static JellyColorType Nearest(glm::vec3 color) {
        JellyColorType best = JellyColorType::nan;
        float bestDistance = 1e9f;
        for (const ColorMaterial& entry : Settings().colorSettings.colorMaterials) {
            const float d = glm::distance(color, glm::vec3(entry.colorSharedMaterial->Color()));
            if (d < bestDistance) {
                bestDistance = d;
                best = entry.colorType;
            }
        }
        return best;
    }

    // Runs after every frame the session steps.
    std::function<void()> onFrame;
    // Members are destroyed in reverse order, so the renderer and the session go while the context
    // still exists. Keep the context declared before them.
    gl::OffscreenContext _context;
    std::unique_ptr<sim::GameSession> _session;
    SceneRenderer _renderer;
    std::vector<uint8_t> _pixels;
};
} // namespace wg::test
