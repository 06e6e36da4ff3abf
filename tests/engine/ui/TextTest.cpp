/*
 * Checks text measurement, the preferred sizes built on it and the limits of an image's fill
 * amount. Measurement goes through metrics that are shared by all text: a built-in approximation
 * unless a test installs its own. A test that does so has to put the built-in ones back, or the
 * expected numbers of later tests would no longer hold.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "tests/engine/ui/UiFixture.h"

namespace wg {
namespace {

using test::UiTest;

struct MeasureCase {
    const char* name;
    const char* text;
    float size;
    bool rich;
    glm::vec2 expect;
};

// 0.55 x size per character, 1.2 x size per line.
const MeasureCase kMeasureCases[] = {
    {"empty", "", 20, true, {0, 0}},
    {"one line", "abc", 20, true, {33, 24}},
    {"widest line wins", "ab\ncdef", 20, false, {44, 48}},
    {"trailing line break adds a line", "a\n", 20, false, {11, 48}},
    {"combo popup", "x<size=114>4</size>\nCOMBO", 40, true, {110, 136.8f + 48}},
    {"tags drawn when rich text is off", "<b>a</b>", 20, false, {88, 24}},
    {"bold and colour take no room", "<b>a</b><color=#ff0000>b</color>", 20, true, {22, 24}},
    {"unknown tag is text", "<q>", 20, true, {33, 24}},
    {"bad size tag is text", "<size=big>", 10, true, {55, 12}},
    {"one character per code point", "\xC3\x97" "3", 20, true, {22, 24}},
    {"carriage returns take no room", "ab\r\ncd", 20, true, {22, 48}},
};

// In the combo case the first line is 22 wide for the x and 62.7 for the large 4, so COMBO with 5
// x 22 = 110 is the widest. Each line is as tall as its largest size: 1.2 x 114 = 136.8, then 48.
// Refused tags count every character, so "<size=big>" at size 10 is 10 x 5.5 = 55.
TEST(TextMetrics, ApproximateMeasureIsDeterministic) {
    for (const MeasureCase& c : kMeasureCases) {
        const glm::vec2 m = ui::MeasureText(c.text, c.size, c.rich);
        EXPECT_NEAR(m.x, c.expect.x, 1e-3f) << c.name;
        EXPECT_NEAR(m.y, c.expect.y, 1e-3f) << c.name;
    }
}

// Advances that differ from the built-in 0.55 for every character, so a result shows which metrics
// were used.
class WideMetrics final : public ui::TextMetrics {
public:
    float Advance(char32_t c, float size, bool) const override { return c == U'W' ? size : size * 0.5f; }
    float LineHeight(float size) const override { return size; }
};

TEST_F(UiTest, TextPreferredSizeUsesTheInstalledMetrics) {
    auto& label = MakeRect("label", {0, 0}, {10, 10}).gameObject().AddComponent<ui::Text>();
    label.text = "Wa";
    label.fontSize = 10;
    EXPECT_NEAR(label.PreferredWidth(), 11.0f, 1e-4f);
    const WideMetrics wide;
    ui::SetTextMetrics(&wide);
    // W takes the full 10 and a takes 5.
    EXPECT_NEAR(label.PreferredWidth(), 15.0f, 1e-4f);
    EXPECT_NEAR(label.PreferredHeight(), 10.0f, 1e-4f);
    // Null brings the built-in metrics back. It also has to happen before the local object they
    // point to goes out of scope.
    ui::SetTextMetrics(nullptr);
    EXPECT_NEAR(label.PreferredWidth(), 11.0f, 1e-4f);
}

TEST_F(UiTest, PreferredSizeOfAnObject) {
    GameObject& textObject = MakeRect("text", {0, 0}, {300, 40}).gameObject();
    auto& text = textObject.AddComponent<ui::Text>();
    text.text = "12345";
    text.fontSize = 20;
    GameObject& plain = MakeRect("plain", {0, 0}, {70, 30}).gameObject();
    bool found = false;
    // Five characters of 11 each make 55, although the rectangle is 300 wide.
    EXPECT_NEAR(ui::LayoutElement::PreferredWidthOf(textObject, &found), 55.0f, 1e-4f) << "the text, not the rect";
    EXPECT_TRUE(found);
    EXPECT_NEAR(ui::LayoutElement::PreferredWidthOf(plain), 70.0f, 1e-4f) << "the rectangle";
    auto& fixed = textObject.AddComponent<ui::LayoutElement>();
    // Only the width is set, so the height still comes from the text: 1.2 x 20 = 24.
    fixed.preferredWidth = 120.0f;
    EXPECT_NEAR(ui::LayoutElement::PreferredWidthOf(textObject), 120.0f, 1e-4f);
    EXPECT_NEAR(ui::LayoutElement::PreferredHeightOf(textObject), 24.0f, 1e-4f) << "height left to the text";
    GameObject& bare = world().CreateObject("bare");
    EXPECT_EQ(ui::LayoutElement::PreferredWidthOf(bare, &found), 0.0f);
    // The flag was true from the first call, so the lookup must write false and not just leave it
    // alone.
    EXPECT_FALSE(found);
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    const struct {
        float in, out;
    } cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}};
    ui::Image image;
    for (const auto& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.FillAmount(), c.out) << c.in;
    }
}

} // namespace
} // namespace wg
