// The screens as a player sees them on the phones the game is made for and on the desktop
// window: every element drawn sits inside the screen with a margin, and the HUD's parts, the
// board and the controls under it never cover one another.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/JellyBlocksController.h"
#include "game/presentation/JellyBlock.h"
#include "game/sim/GameSession.h"
#include "game/ui/buttons/BaseButton.h"
#include "game/ui/coins/Coins.h"
#include "game/ui/hud/GoalPanel.h"
#include "game/ui/hud/LevelText.h"
#include "game/ui/hud/MovesCountPanel.h"
#include "game/ui/hud/OnlyGameScreen.h"
#include "game/ui/screens/StartScreen.h"
#include "game/ui/settings/Settings.h"
#include "tests/support/SessionHelpers.h"

namespace wg::sim {
namespace {

constexpr float kMarginUnits = 24.0f; // canvas units of the 1080 x 1920 layout

// An area in screen pixels that grows with each Add. It starts inside out, with lo above hi, so
// the first Add replaces both corners and a box that never received one is recognised as empty.
struct Box {
    glm::vec2 lo{1e9f};
    glm::vec2 hi{-1e9f};
    bool Empty() const { return lo.x > hi.x; }
    // The two corners may come in any order, and passing the same point twice adds just that
    // point, as BoardBox does.
    void Add(glm::vec2 a, glm::vec2 b) {
        lo = glm::min(lo, glm::min(a, b));
        hi = glm::max(hi, glm::max(a, b));
    }
    // The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 100
    // and one starting there are side by side. An empty box overlaps nothing.
    bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.lo.x << ", " << b.lo.y << ")-(" << b.hi.x << ", " << b.hi.y << ")";
}

std::string PathOf(const GameObject& o) {
    std::string path = o.Name();
    // Climbs from the object to the root and puts each parent's name in front, giving a path such
    // as "Canvas/hud" for failure messages.
    for (const Transform* t = o.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

// Drawn: active, with some opacity, a picture or a text, and an area on screen.
bool Drawn(const ui::Graphic& g) {
    if (!g.gameObject().ActiveInHierarchy() || !g.Enabled() || g.color.w < 0.01f) return false;
    if (const auto* text = dynamic_cast<const ui::Text*>(&g); text && text->text.empty()) return false;
    const ui::RectTransform* rect = ui::RectTransform::Of(g.gameObject());
    // Requires a rectangle, so callers may use RectTransform::Of without a null check once this
    // has returned true. Areas of half a pixel or less count as nothing drawn.
    return rect && rect->ScreenRect().Width() > 0.5f && rect->ScreenRect().Height() > 0.5f;
}

// What the object and everything below it draws, on screen.
Box DrawnBox(const GameObject& object) {
    Box box;
    std::vector<ui::Graphic*> graphics;
    // Includes the object itself, and leaves the result empty when nothing under it is drawn.
    object.GetComponentsInChildren<ui::Graphic>(graphics);
    for (const ui::Graphic* g : graphics)
        if (Drawn(*g)) {
            const ui::Rect r = ui::RectTransform::Of(g->gameObject())->ScreenRect();
            box.Add(r.min, r.Max());
        }
    return box;
}

Box BoardBox(const JellyBlocksController& board) {
    Box box;
    const Camera* camera = Camera::Main();
    // A block's position is its centre, so half the view width in both directions along x and z
    // gives its four corners.
    const float half = board.JellyBlockViewWidth() * 0.5f;
    for (int r = 0; r < board.BlocksRowsCount(); ++r)
        for (JellyBlock* block : board.FindJellyBlocksInRow(r))
            for (float dx : {-half, half})
                for (float dz : {-half, half}) {
                    // Each corner is projected separately because the camera decides where it
                    // lands on screen; the box around all the projected corners is the board's
                    // area. The depth in the third component is dropped.
                    const glm::vec3 p = camera->WorldToScreenPoint(block->transform().Position() + glm::vec3(dx, 0.0f, dz));
                    box.Add(glm::vec2(p), glm::vec2(p));
                }
    return box;
}

enum class Moment { Start, Hud, Win, Fail };

// Sizes are in device pixels: a 360 x 640 phone with three pixels per point gives 1080 x 1920.
struct Shape {
    const char* name;
    glm::ivec2 pixels;
};

// Portrait phones from the smallest to the largest the game is made for, at their device pixel
// ratios, and the desktop window as it opens on a 720-line screen.
const Shape kShapes[] = {
    {"Phone360x640", {1080, 1920}}, {"Phone390x844", {1170, 2532}}, {"Phone412x915", {1082, 2402}},
    {"Phone430x932", {1290, 2796}}, {"DesktopWindow", {344, 612}},
};

// Which level to load and how far to take it. The moves are played for every moment except Start,
// which stops at the start screen and leaves them unused.
struct LayoutCase {
    const char* name;
    Moment moment;
    int level;
    const char* moves;
};

// GoogleTest finds these functions by argument type and prints the name; without them a failing
// case would be shown as raw bytes.
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

const LayoutCase kMoments[] = {
    {"StartOfATallBoard", Moment::Start, 13, ""},       // 5 rows of 4 blocks: the board's height is tight
    {"HudOfTheLargestBoard", Moment::Hud, 14, "C1+1"}, // 5 x 5 blocks, the widest goals
    {"Win", Moment::Win, 3, "C1-1 R1+1"},
    {"Fail", Moment::Fail, 4, "C0+1 C0-1 C0+1 C0-1 C0+1 C0-1 C0+1 C0-1"},
};

class ScreenLayout : public ::testing::TestWithParam<std::tuple<Shape, LayoutCase>> {
protected:
    // The screen size is global, so it has to go back to the default or later tests would run on
    // the last phone's size.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
};

TEST_P(ScreenLayout, EveryElementIsInsideTheScreenAndNothingCoversAnother) {
    const auto& [shape, c] = GetParam();
    // Comes before the session is created, so that everything in it is laid out for this size from
    // the start.
    Screen::SetSize(shape.pixels.x, shape.pixels.y);
    GameSession session(test::ShippedLevel(c.level));
    if (c.moment == Moment::Start) {
        ASSERT_TRUE(test::BootToStartScreen(session));
    } else {
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        ASSERT_TRUE(test::PlayMoves(session, c.moves));
    }
    session.Idle(150); // every entrance and flight is over
    World& world = session.GetWorld();

    std::vector<ui::Graphic*> graphics = world.FindObjectsOfType<ui::Graphic>();
    int drawn = 0;
    for (const ui::Graphic* g : graphics) {
        if (!Drawn(*g)) continue;
        const ui::Rect r = ui::RectTransform::Of(g->gameObject())->ScreenRect();
        const glm::vec2 screen(shape.pixels);
        // Dims and covers fill the screen on purpose.
        if (r.Width() >= screen.x - 1.0f && r.Height() >= screen.y - 1.0f) continue;
        const ui::Canvas* canvas = ui::Canvas::RootOf(g->gameObject());
        ASSERT_NE(canvas, nullptr);
        // The margin is defined in canvas units and scaled to pixels, less half a pixel for
        // rounding: with a scale factor of 0.5 it is 24 * 0.5 - 0.5 = 11.5 px.
        const float margin = kMarginUnits * canvas->ScaleFactor() - 0.5f;
        ++drawn;
        EXPECT_TRUE(r.min.x >= margin && r.min.y >= margin && r.Max().x <= screen.x - margin &&
                    r.Max().y <= screen.y - margin)
            << PathOf(g->gameObject()) << " at (" << r.min.x << ", " << r.min.y << ")-(" << r.Max().x << ", "
            << r.Max().y << ") leaves less than " << margin << " px to the edge of " << screen.x << " x " << screen.y;
    }
    // Guards against an empty pass: if the screens failed to appear, the loop above would have
    // nothing to reject.
    EXPECT_GT(drawn, 3) << "nothing on screen to check";

    struct Part {
        const char* name;
        Box box;
    };
    std::vector<Part> parts;
    // Missing objects and those that draw nothing at this moment are skipped, so one list of parts
    // serves all four moments.
    const auto add = [&](const char* name, const GameObject* o) {
        if (!o) return;
        const Box box = DrawnBox(*o);
        if (!box.Empty()) parts.push_back({name, box});
    };
    const auto* onlyGame = world.FindObjectOfType<OnlyGameScreen>(true);
    // Measures the button alone and not the whole screen object it belongs to.
    add("replay", onlyGame && onlyGame->replayButton ? &onlyGame->replayButton->gameObject() : nullptr);
    const auto* level = world.FindObjectOfType<LevelText>(true);
    add("level", level ? &level->gameObject() : nullptr);
    const auto* coins = world.FindObjectOfType<Coins>(true);
    add("coins", coins ? &coins->gameObject() : nullptr);
    const auto* moves = world.FindObjectOfType<MovesCountPanel>(true);
    add("moves", moves ? &moves->gameObject() : nullptr);
    const auto* goals = world.FindObjectOfType<GoalPanel>(true);
    add("goal panel", goals ? &goals->gameObject() : nullptr);
    const auto* gear = world.FindObjectOfType<Settings>(true);
    add("gear", gear ? &gear->gameObject() : nullptr);
    if (const auto* start = world.FindObjectOfType<StartScreen>(true))
        for (const Transform* child : start->transform().Children())
            if (child->gameObject().Name() == "TapToStart") add("start prompt", &child->gameObject());
    // The board counts as a part only while it is in play or about to be; in Win and Fail it is
    // left out of the comparison.
    if (c.moment == Moment::Start || c.moment == Moment::Hud) parts.push_back({"board", BoardBox(*session.Board())});
    // Starting j after i compares each pair once and no part with itself; eight parts make 28
    // pairs.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].box.Overlaps(parts[j].box))
                << parts[i].name << " " << parts[i].box << " covers " << parts[j].name << " " << parts[j].box;
}

// Combines five screen shapes with four moments into 20 tests, named by joining both names, as in
// "Phone360x640_Win".
INSTANTIATE_TEST_SUITE_P(
    Phones, ScreenLayout, ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kMoments)),
    [](const ::testing::TestParamInfo<std::tuple<Shape, LayoutCase>>& p) {
        return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
    });

} // namespace
} // namespace wg::sim
