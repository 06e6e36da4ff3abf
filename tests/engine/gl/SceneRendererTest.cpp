// The scene renderer draws the real main scene of the first shipped level, built headlessly by
// the simulator's session, into an offscreen framebuffer; the pixels read back are checked
// against the colour table. Every test leaves its PNG in the build folder for a person to look at.
#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gl/OffscreenContext.h"
#include "engine/gl/PngWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "game/board/JellyBlocksController.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "game/presentation/JellyView.h"
#include "game/sim/GameSession.h"
#include "tests/support/AllocCounter.h"

namespace wg {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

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
        _session = std::make_unique<sim::GameSession>(config);
        ASSERT_TRUE(_session->Start(error)) << error;
        // Past every grow-in and fade of the start.
        _session->Idle(60);
        ASSERT_TRUE(_renderer.Init(error)) << error;
    }

    World& GetWorld() { return _session->GetWorld(); }
    JellyBlocksController& Board() { return *_session->Board(); }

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
        const glm::vec3 v = Camera::Main()->WorldToViewportPoint(world);
        const int cx = static_cast<int>(v.x * kWidth), cy = static_cast<int>(v.y * kHeight);
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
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
                const int n = block->RowsCount();
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        const glm::vec3 local = IGameStaticDataService::CalculateLocalPosition(cellWidth, 0.0f, {n, n}, {c, r});
                        cells.push_back({block, {c, r}, block->mainBlockViewParent->TransformPoint(local) + glm::vec3(0, 0.5f, 0)});
                    }
            }
        return cells;
    }

    std::vector<JellyView*> Jellies() {
        std::vector<JellyView*> out;
        for (const Cell& c : Cells())
            if (JellyView* j = c.block->FindJellyViewAt(c.index); j && std::find(out.begin(), out.end(), j) == out.end())
                out.push_back(j);
        return out;
    }

    static const GameSettings& Settings() { return *SettingsAssetManager::GetSettingsAsset<GameSettings>(); }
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

    gl::OffscreenContext _context;
    std::unique_ptr<sim::GameSession> _session;
    SceneRenderer _renderer;
    std::vector<uint8_t> _pixels;
};

// How far a drawn jelly centre may lie from its table colour: light, gloss and the scene's light
// fog move it a little, never towards another colour.
constexpr float kTolerance = 0.16f;

TEST_F(SceneRendererTest, EachCellShowsItsJellyColourFromTheColourTable) {
    Render("first_level");
    const std::vector<Cell> cells = Cells();
    ASSERT_EQ(cells.size(), 16u);
    for (const Cell& cell : cells) {
        const JellyColorType type = cell.block->GetColorTypeAt(cell.index);
        SCOPED_TRACE(std::string(EnumName(type)) + " at column " + std::to_string(cell.index.columnIndex) + ", row " +
                     std::to_string(cell.index.rowIndex));
        const glm::vec3 drawn = ColorAt(cell.world);
        EXPECT_EQ(Nearest(drawn), type) << "drawn " << drawn.x << ", " << drawn.y << ", " << drawn.z;
    }
    // At the middle of each jelly, away from its gloss, the colour is the table's own.
    for (JellyView* jelly : Jellies()) {
        SCOPED_TRACE(EnumName(jelly->ColorType()));
        const glm::vec3 drawn = ColorAt(jelly->transform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
        EXPECT_LT(glm::distance(drawn, MainColor(jelly->ColorType())), kTolerance)
            << "drawn " << drawn.x << ", " << drawn.y << ", " << drawn.z;
    }
}

TEST_F(SceneRendererTest, HighlightedBatchBlendsTowardsTheOverrideColour) {
    IColorMaterialProvider* provider = Board().ColorMaterialProvider();
    ASSERT_NE(provider, nullptr);
    // Both jellies of the top-left block's first row form the "batch" here; the rest stay normal.
    const std::vector<Cell> cells = Cells();
    const Cell& target = cells.front();
    JellyView* jelly = target.block->FindJellyViewAt(target.index);
    ASSERT_NE(jelly, nullptr);
    const JellyColorType type = jelly->ColorType();
    MaterialPtr highlighted = provider->ProvideHighlightedMaterial(type);
    jelly->SetJellySharedMaterial(highlighted);
    const int lerp = Shader::PropertyToID("_OverrideMainColorsLerp");
    const glm::vec3 main = MainColor(type), over = TableColor(type, Shader::PropertyToID("_OverrideColor"));
    const Cell* untouched = nullptr;
    for (const Cell& c : cells)
        if (c.block->FindJellyViewAt(c.index) != jelly) untouched = &c;
    ASSERT_NE(untouched, nullptr);
    glm::vec3 untouchedColor(0.0f);

    for (float blend : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("blend " + std::to_string(blend));
        highlighted->SetFloat(lerp, blend);
        Render("highlight_" + std::to_string(static_cast<int>(blend * 100)));
        const glm::vec3 drawn = ColorAt(target.world);
        const glm::vec3 expected = glm::mix(main, over, blend);
        EXPECT_LT(glm::distance(drawn, expected), kTolerance) << "drawn " << drawn.x << ", " << drawn.y << ", " << drawn.z;
        // Nearer its own blend than the neighbouring steps of 0.5.
        for (float other : {blend - 0.5f, blend + 0.5f}) {
            if (other >= 0.0f && other <= 1.0f) {
                EXPECT_LT(glm::distance(drawn, expected), glm::distance(drawn, glm::mix(main, over, other)));
            }
        }
        const glm::vec3 still = ColorAt(untouched->world);
        if (blend > 0.0f) {
            EXPECT_LT(glm::distance(still, untouchedColor), 0.02f) << "a jelly outside the batch changed";
        }
        untouchedColor = still;
    }
}

TEST_F(SceneRendererTest, EmptiedCellsShowTheBaseAndNoJellyColour) {
    const std::vector<Cell> cells = Cells();
    const Cell& target = cells.front();
    JellyView* jelly = target.block->FindJellyViewAt(target.index);
    ASSERT_NE(jelly, nullptr);
    std::vector<Cell> covered;
    for (const Cell& c : cells)
        if (c.block->FindJellyViewAt(c.index) == jelly) covered.push_back(c);
    // The jelly merges away towards a point off the board, as a batch does towards its counter.
    ASSERT_TRUE(jelly->Merge(target.world + glm::vec3(40.0f, 0.0f, 0.0f), glm::vec3(0.0f)));
    _session->Idle(45);
    Render("emptied_cells");
    for (const Cell& c : covered) {
        EXPECT_EQ(c.block->GetColorTypeAt(c.index), JellyColorType::nan);
        const glm::vec3 drawn = ColorAt(c.world);
        for (const ColorMaterial& entry : Settings().colorSettings.colorMaterials)
            EXPECT_GT(glm::distance(drawn, glm::vec3(entry.colorSharedMaterial->Color())), 0.3f)
                << EnumName(entry.colorType) << " shows in an empty cell: " << drawn.x << ", " << drawn.y << ", " << drawn.z;
    }
}

float Luminance(glm::vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

TEST_F(SceneRendererTest, FogDarkensWhatIsFartherFromTheCamera) {
    // A dark linear fog from the camera out to beyond the board; one red jelly is lifted halfway
    // towards the camera (the camera looks straight down, so it stays where it was on screen).
    SceneFog& fog = RenderSettings::Fog();
    fog.enabled = true;
    fog.mode = FogMode::Linear;
    fog.color = {0.05f, 0.04f, 0.12f, 1.0f};
    fog.startDistance = 0.0f;
    fog.endDistance = 60.0f;
    std::vector<JellyView*> reds;
    std::vector<glm::vec3> where;
    for (const Cell& c : Cells()) {
        JellyView* j = c.block->FindJellyViewAt(c.index);
        if (j && j->ColorType() == JellyColorType::red && std::find(reds.begin(), reds.end(), j) == reds.end()) {
            reds.push_back(j);
            where.push_back(c.world);
        }
    }
    ASSERT_GE(reds.size(), 2u);
    reds[0]->transform().SetPosition(reds[0]->transform().Position() + glm::vec3(0.0f, 15.0f, 0.0f));
    Render("fog_dark");
    const glm::vec3 lifted = ColorAt(where[0]), onBoard = ColorAt(where[1]);
    fog.enabled = false;
    Render("fog_off");
    const glm::vec3 clear = ColorAt(where[1]);
    EXPECT_LT(Luminance(onBoard), Luminance(clear) * 0.7f);
    EXPECT_GT(Luminance(lifted), Luminance(onBoard) * 1.2f);
    // Towards the fog colour, not just darker.
    EXPECT_LT(glm::distance(onBoard, glm::vec3(fog.color)), glm::distance(clear, glm::vec3(fog.color)));
}

TEST_F(SceneRendererTest, UnknownMeshIsLoggedOnceAndSkipped) {
    CaptureLogSink log;
    Log::SetSink(&log);
    GameObject& teapot = GetWorld().CreateObject("Teapot");
    auto& renderer = teapot.AddComponent<MeshRenderer>();
    renderer.mesh = "Teapot";
    renderer.sharedMaterial = std::make_shared<Material>("Teapot");
    Render("unknown_mesh");
    const RenderStats first = _renderer.Stats();
    Render("unknown_mesh");
    Log::SetSink(nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "'Teapot'"), 1u) << log.Joined();
    EXPECT_EQ(_renderer.Stats().instances, first.instances);
}

TEST_F(SceneRendererTest, SteadyFramesAreFewInstancedCallsAndAllocateNothing) {
    Render("steady");
    const RenderStats& stats = _renderer.Stats();
    // Each jelly and each block base is one instance; each kind is one call, and the background.
    EXPECT_EQ(stats.instances, static_cast<int>(Jellies().size()) + 4);
    EXPECT_LE(stats.drawCalls, 4);
    test::AllocationScope scope;
    for (int i = 0; i < 30; ++i) {
        _session->Idle(1);
        _renderer.Render(GetWorld(), kWidth, kHeight);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

// Answers the rocket with a chosen target, as the merge phase would, without merging it.
class FixedTarget final : public IBoosterMergeState {
public:
    explicit FixedTarget(JellyView& target) : _target(&target) {}
    JellyView* UseRocketBooster(JellyColorType, float) override { return _target; }

private:
    JellyView* _target;
};

// A rocket grows on its jelly, flies to its target leaving a trail, and bursts there. Framed close
// (the camera's own framing leaves the first level small) so the PNGs show the rocket.
TEST_F(SceneRendererTest, RocketRidesItsJellyThenFliesWithATrailAndBursts) {
    Camera::Main()->orthographicSize = 3.2f;
    std::vector<JellyView*> reds;
    for (JellyView* j : Jellies())
        if (j->ColorType() == JellyColorType::red) reds.push_back(j);
    ASSERT_GE(reds.size(), 2u);
    auto* rocket = reds[0]->FindBooster<JellyBoosterRocket>();
    ASSERT_NE(rocket, nullptr);
    const glm::vec3 onJelly = reds[0]->transform().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
    Render("rocket_before");
    const RenderStats before = _renderer.Stats();
    const glm::vec3 jellyColor = ColorAt(onJelly);

    FixedTarget target(*reds[1]);
    rocket->MakeReadyForUse(&target);
    _session->Idle(30);
    Render("rocket_armed");
    EXPECT_EQ(_renderer.Stats().instances, before.instances + 1) << "the rocket model";
    EXPECT_GT(glm::distance(ColorAt(onJelly), jellyColor), 0.25f) << "the rocket does not show on its jelly";

    rocket->Use();
    _session->Idle(36);
    Render("rocket_flight");
    EXPECT_GT(_renderer.Stats().instances, before.instances + 1 + 5) << "the rocket and its trail";
    EXPECT_GT(_renderer.Stats().drawCalls, before.drawCalls);
    _session->Idle(27);
    Render("rocket_burst");
    EXPECT_GT(_renderer.Stats().instances, before.instances + 10) << "the burst";
}

// The largest shipped board (level 35, 5 x 5 blocks) through whole turns, drawn every frame as a
// window would: every frame stays within the draw-call budget however many jellies, particles and
// rockets it holds. The frame with the most jellies in flight is kept as the PNG.
TEST(SceneRendererLargestBoard, EveryFrameOfTurnsStaysWithinTwentyDrawCalls) {
    constexpr int width = 360, height = 640;
    gl::OffscreenContext context;
    std::string error;
    ASSERT_TRUE(context.Create(width, height, error, 4)) << error;
    SceneRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    sim::GameSession* running = nullptr;
    RenderStats mostDrawn;
    int frames = 0, mostInFlight = -1, maxDrawCalls = 0;
    std::vector<uint8_t> busiest;
    sim::SessionConfig config;
    config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
    config.levelNumber = 35;
    config.afterFrame = [&] {
        renderer.Render(running->GetWorld(), width, height);
        const RenderStats& stats = renderer.Stats();
        ++frames;
        maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
        if (stats.instances > mostDrawn.instances) mostDrawn = stats;
        int inFlight = 0;
        for (const JellyView* j : running->GetWorld().FindObjectsOfType<JellyView>()) inFlight += j->IsMerging() ? 1 : 0;
        if (inFlight > mostInFlight) {
            mostInFlight = inFlight;
            context.ReadPixels(busiest);
        }
    };
    sim::GameSession session(config);
    running = &session;
    ASSERT_TRUE(session.Start(error)) << error;
    for (const char* token : {"R0+1", "C1+1", "R2-1"}) {
        if (session.CurrentOutcome() != sim::Outcome::Playing) break;
        sim::Move move;
        ASSERT_TRUE(sim::ParseMove(token, move, error)) << error;
        ASSERT_TRUE(session.Play(move, error)) << error;
    }
    EXPECT_LE(maxDrawCalls, 20);
    EXPECT_GE(mostDrawn.instances, 25 + 25) << "a full board: 25 bases and at least one jelly on each";
    EXPECT_GT(mostInFlight, 0) << "no merge was drawn";
    std::filesystem::create_directories(WG_TEST_PNG_DIR);
    EXPECT_TRUE(gl::WritePng(std::filesystem::path(WG_TEST_PNG_DIR) / "largest_board_mid_merge.png", width, height,
                             busiest, error))
        << error;
    std::printf("largest board: %d frames, at most %d draw calls; %d instances, %d triangles at most; %d jellies in flight\n",
                frames, maxDrawCalls, mostDrawn.instances, mostDrawn.triangles, mostInFlight);
}

TEST(SceneRendererInit, WithoutAContextItFailsWithOneLine) {
    SceneRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Init(error));
    EXPECT_NE(error.find("no current GL context"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace
} // namespace wg
