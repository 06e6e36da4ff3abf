#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/scene/CameraFraming.h"
#include "game/presentation/JellyBlock.h"
#include "game/sim/GameSession.h"

namespace wg::sim {
namespace {

// content/settings/MainScene.json
constexpr float kMargin = 0.0527f;
constexpr float kTopReserved = 0.25f;    // the HUD's band
constexpr float kBottomReserved = 0.2f;  // the start prompt's and the gear's

// The largest shipped board (5 x 5 blocks of width 3, 15.6 units) keeps the framing the game had
// before it framed each level: orthographic size 15.5 on the portrait phone screen.
TEST(CameraFraming, LargestBoardKeepsTheEarlierFraming) {
    EXPECT_NEAR(FramingHalfHeight({15.6f, 15.6f}, {1080, 1920}, kMargin), 15.5f, 0.01f);
}

struct FramingCase {
    const char* name;
    int level;
    glm::ivec2 screen;
    bool fitsWidth; // else the height is the tight side
};

class FramedLevel : public ::testing::TestWithParam<FramingCase> {
protected:
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
};

// Screen rectangle of the whole board: lower-left and upper-right corners in pixels.
std::pair<glm::vec2, glm::vec2> BoardOnScreen(const JellyBlocksController& board, const Camera& camera) {
    glm::vec2 low(1e9f), high(-1e9f);
    const float half = board.JellyBlockViewWidth() * 0.5f;
    for (int r = 0; r < board.BlocksRowsCount(); ++r)
        for (JellyBlock* block : board.FindJellyBlocksInRow(r))
            for (float dx : {-half, half})
                for (float dz : {-half, half}) {
                    const glm::vec3 p = camera.WorldToScreenPoint(block->transform().Position() + glm::vec3(dx, 0.0f, dz));
                    low = glm::min(low, glm::vec2(p));
                    high = glm::max(high, glm::vec2(p));
                }
    return {low, high};
}

TEST_P(FramedLevel, BoardFillsTheTightSideLessTheMarginsAndDragsFollowTheFinger) {
    const FramingCase& c = GetParam();
    Screen::SetSize(c.screen.x, c.screen.y);
    SessionConfig config;
    config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
    config.levelNumber = c.level;
    GameSession session(config);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    JellyBlocksController* board = session.Board();
    Camera* camera = Camera::Main();
    ASSERT_TRUE(board && camera);

    const auto [low, high] = BoardOnScreen(*board, *camera);
    const glm::vec2 screen(c.screen);
    const float tolerance = 1.5f; // pixels
    // Centred across the screen and in the band the interface leaves free, inside both with at
    // least the margin.
    const float bandLow = kBottomReserved * screen.y;
    const float bandHigh = (1.0f - kTopReserved) * screen.y;
    EXPECT_NEAR(low.x + high.x, screen.x, tolerance);
    EXPECT_NEAR(low.y + high.y, bandLow + bandHigh, tolerance);
    EXPECT_GE(low.x, kMargin * screen.x - tolerance);
    EXPECT_GE(low.y, bandLow - tolerance);
    EXPECT_LE(high.y, bandHigh + tolerance);
    if (c.fitsWidth)
        EXPECT_NEAR(low.x, kMargin * screen.x, tolerance);
    else
        EXPECT_NEAR(high.y - low.y, bandHigh - bandLow, tolerance);

    // 100 pixels of drag move a line by as many board units as 100 pixels span on the board.
    const auto* slide = session.GetWorld().FindObjectOfType<JellyBlocksSlideInputController>();
    ASSERT_NE(slide, nullptr);
    const auto onBoard = [&](glm::vec2 point) {
        const Ray ray = camera->ScreenPointToRay(point);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    };
    const glm::vec2 centre = screen * 0.5f;
    EXPECT_NEAR(onBoard(centre + glm::vec2(100.0f, 0.0f)).x - onBoard(centre).x, 100.0f * slide->scrollSensitivity, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FramedLevel,
    ::testing::Values(FramingCase{"SmallBoardPortrait", 1, {1080, 1920}, true},
                      FramingCase{"LargestBoardPortrait", 14, {1080, 1920}, true},
                      FramingCase{"SmallBoardWide", 1, {1920, 1080}, false},
                      FramingCase{"LargestBoardSmallWindow", 14, {342, 608}, true}),
    [](const ::testing::TestParamInfo<FramingCase>& row) { return std::string(row.param.name); });

// A window resized in play is framed again within a frame, and the moves still land.
TEST(CameraFraming, ResizedWindowIsFramedAgain) {
    Screen::SetSize(1080, 1920);
    SessionConfig config;
    config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
    GameSession session(config);
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    const float portrait = Camera::Main()->orthographicSize;
    Screen::SetSize(1920, 1080);
    session.Idle(1);
    // A square board on a wide screen is framed by its height: the view gets shorter.
    EXPECT_LT(Camera::Main()->orthographicSize, portrait * 0.95f);
    Move move;
    ASSERT_TRUE(ParseMove("R0+1", move, error)) << error;
    EXPECT_TRUE(session.Play(move, error)) << error;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

} // namespace
} // namespace wg::sim
