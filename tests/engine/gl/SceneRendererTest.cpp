// The scene renderer draws the real main scene of the first shipped level, built headlessly by
// the simulator's session, into an offscreen framebuffer; the pixels read back are checked
// against the colour table. Every test leaves its PNG in the build folder for a person to look at.
#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "tests/engine/gl/RenderFixture.h"
#include "tests/support/AllocCounter.h"

namespace wg {
namespace {

using test::SceneRendererTest;
using test::Cell;
using test::kWidth;
using test::kHeight;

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

TEST(SceneRendererInit, WithoutAContextItFailsWithOneLine) {
    SceneRenderer renderer;
    std::string error;
    EXPECT_FALSE(renderer.Init(error));
    EXPECT_NE(error.find("no current GL context"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace
} // namespace wg
