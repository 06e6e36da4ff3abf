// The interface renderer on an offscreen GL context: a canvas of panels, sprites, fills and texts
// is drawn in one call, and the pixels show each where its rectangle says.
#include "engine/gl/ui/UiRenderer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/OffscreenContext.h"
#include "engine/gl/PngWriter.h"
#include "engine/gl/ui/UiMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/PngImageSource.h"
#include "engine/ui/UiAssets.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/AllocCounter.h"

namespace wg {
namespace {

constexpr int kW = 540, kH = 960;

const ui::UiAssets& Assets() {
    static ui::UiAssets assets = [] {
        ui::UiAssets a;
        std::string error;
        const FolderResourceStore content(WG_SOURCE_CONTENT_DIR), packed(WG_PACKED_CONTENT_DIR);
        EXPECT_TRUE(ui::LoadUiAssets(content, packed, ui::PngImageSource(packed), a, error)) << error;
        return a;
    }();
    return assets;
}

class UiRendererTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(_gl.Create(kW, kH, error)) << error;
        ui::SetScreenSize({kW, kH}); // the canvas scales its 1080 x 1920 layout by one half
        ASSERT_TRUE(_renderer.Init(Assets(), error)) << error;
    }

    // Full-size canvas units (1080 x 1920), lower-left corner at `min`.
    ui::Image& Image(const char* name, glm::vec2 min, glm::vec2 size, const char* sprite, glm::vec4 color = glm::vec4(1.0f)) {
        ui::Image& i = MakeImage(name, min, size);
        i.spriteName = sprite;
        i.color = color;
        return i;
    }
    ui::Text& Label(const char* name, glm::vec2 min, glm::vec2 size, const char* text, int fontSize) {
        auto& t = MakeRect(name, min, size).gameObject().AddComponent<ui::Text>();
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = ui::TextAnchor::MiddleCenter;
        return t;
    }

    void Draw() {
        canvas->UpdateLayout();
        _gl.Bind();
        glClearColor(0.3f, 0.3f, 0.35f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        _renderer.Render(world(), kW, kH);
        _gl.ReadPixels(_pixels);
    }
    // The pixel at canvas units (x, y) of the 1080 x 1920 layout.
    glm::ivec4 At(float x, float y) const {
        const auto px = static_cast<size_t>(x * 0.5f), py = static_cast<size_t>(y * 0.5f);
        const size_t i = (py * kW + px) * 4;
        return {_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]};
    }
    void Save(const char* name) {
        const std::filesystem::path dir = std::filesystem::path(WG_TEST_OUTPUT_DIR);
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(gl::WritePng(dir / name, kW, kH, _pixels, error)) << error;
    }

    gl::OffscreenContext _gl;
    UiRenderer _renderer;
    std::vector<uint8_t> _pixels;
};

TEST_F(UiRendererTest, DrawsACanvasInOneCall) {
    Image("dim", {0, 0}, {1080, 1920}, "", {0, 0, 0, 0.5f});
    ui::Image& panel = Image("panel", {140, 560}, {800, 800}, "panel", {1.0f, 0.96f, 0.9f, 1.0f});
    panel.type = ui::ImageType::Sliced;
    Image("coin", {300, 1000}, {160, 160}, "coin");
    Image("goal", {620, 1000}, {160, 160}, "goal_blue");
    ui::Image& button = Image("button", {290, 640}, {500, 180}, "button", {0.36f, 0.8f, 0.36f, 1.0f});
    button.type = ui::ImageType::Sliced;
    ui::Text& next = Label("next", {290, 650}, {500, 170}, "Next", 90);
    next.gameObject().AddComponent<ui::Outline>().effectColor = {0.1f, 0.4f, 0.15f, 1.0f};
    next.gameObject().AddComponent<ui::Shadow>();
    ui::Text& combo = Label("combo", {240, 1450}, {600, 400}, "x<size=114>4</size>\nCOMBO", 70);
    ui::Outline& rim = combo.gameObject().AddComponent<ui::Outline>();
    rim.effectColor = {0.93f, 0.32f, 0.55f, 1.0f};
    rim.effectDistance = 7.0f;
    ui::Image& half = Image("half", {40, 40}, {200, 200}, "circle", {0.9f, 0.3f, 0.3f, 1.0f});
    half.type = ui::ImageType::Filled;
    half.fillMethod = ui::FillMethod::Horizontal;
    half.SetFillAmount(0.5f);
    ui::Image& pie = Image("pie", {840, 40}, {200, 200}, "circle", {0.3f, 0.5f, 0.95f, 1.0f});
    pie.type = ui::ImageType::Filled;
    pie.fillMethod = ui::FillMethod::Radial360;
    pie.fillOrigin = 2; // from the top
    pie.SetFillAmount(0.25f);
    Draw();
    Save("ui_renderer_canvas.png");

    EXPECT_EQ(_renderer.Stats().drawCalls, 1) << "images and glyphs share one batch";
    EXPECT_GT(_renderer.Stats().instances, 20);
    // The dim layer darkens the background; the panel is opaque and cream.
    const glm::ivec4 outside = At(60, 1800), inPanel = At(540, 1300);
    EXPECT_LT(outside.x, 60);
    EXPECT_GT(inPanel.x, 230);
    EXPECT_GT(inPanel.y, 220);
    // The button's body carries its green.
    const glm::ivec4 body = At(320, 700);
    EXPECT_GT(body.y, body.x + 40);
    // The coin is gold, the goal icon blue.
    const glm::ivec4 coin = At(330, 1080), goal = At(700, 1060);
    EXPECT_GT(coin.x, 200);
    EXPECT_LT(coin.z, 120);
    EXPECT_GT(goal.z, goal.x + 60);
    // Half a horizontal fill: the left part drawn, the right part not.
    EXPECT_GT(At(100, 140).x, 150);
    EXPECT_LT(At(200, 140).x, 60);
    // A quarter of a clockwise radial fill from the top: the upper-right quadrant only.
    EXPECT_GT(At(980, 200).z, 150);
    EXPECT_LT(At(900, 200).z, 60);
    EXPECT_LT(At(980, 80).z, 60);
}

TEST_F(UiRendererTest, TextIsDrawnWhereItIsLaidOut) {
    ui::Text& left = Label("left", {100, 800}, {880, 300}, "MOVES", 120);
    left.color = {1.0f, 1.0f, 1.0f, 1.0f};
    Draw();
    // Ink in the middle of the rectangle, none far above it.
    int ink = 0;
    for (float x = 200; x < 880; x += 4)
        if (At(x, 950).x > 200) ++ink;
    EXPECT_GT(ink, 20) << "letters cross the middle line";
    for (float x = 100; x < 980; x += 8) EXPECT_LT(At(x, 1300).x, 120) << x;
    left.text = "";
    Draw();
    EXPECT_EQ(_renderer.Stats().drawCalls, 0) << "nothing to draw, no call";
}

TEST_F(UiRendererTest, HiddenAndTransparentGraphicsAreSkipped) {
    ui::Image& shown = Image("shown", {0, 0}, {540, 960}, "", {1, 0, 0, 1});
    ui::Image& off = Image("off", {540, 0}, {540, 960}, "", {0, 1, 0, 1});
    off.gameObject().SetActive(false);
    ui::Image& faded = Image("faded", {0, 960}, {540, 960}, "", {0, 0, 1, 1});
    faded.gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.0f;
    Draw();
    EXPECT_GT(At(200, 200).x, 200);
    EXPECT_LT(At(800, 200).y, 100);
    EXPECT_LT(At(200, 1400).z, 120);
    EXPECT_EQ(_renderer.Stats().instances, 1);
    (void)shown;
}

TEST_F(UiRendererTest, ASteadyFrameAllocatesNothing) {
    Image("panel", {140, 560}, {800, 800}, "panel").type = ui::ImageType::Sliced;
    Label("text", {140, 560}, {800, 800}, "<b>LEVEL</b> 12", 80);
    Draw();
    Draw();
    const test::AllocationScope scope;
    _renderer.Render(world(), kW, kH);
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace
} // namespace wg
