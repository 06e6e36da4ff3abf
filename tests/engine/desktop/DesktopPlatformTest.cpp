#include "engine/desktop/DesktopPlatform.h"

#include <gtest/gtest.h>

namespace wg {
namespace {

// GLFW's cursor is in window units from the upper-left; the game wants framebuffer pixels from
// the lower-left, which differ by the screen's scale on HiDPI displays.
TEST(DesktopPlatform, CursorBecomesFramebufferPixelsWithYUp) {
    struct Case {
        glm::dvec2 cursor;
        glm::ivec2 window, framebuffer;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{0.0, 0.0}, {344, 612}, {344, 612}, {0.0f, 612.0f}},    // upper-left corner
        {{344.0, 612.0}, {344, 612}, {344, 612}, {344.0f, 0.0f}}, // lower-right corner
        {{100.0, 50.0}, {400, 800}, {800, 1600}, {200.0f, 1500.0f}}, // twice as many pixels
        {{10.0, 10.0}, {0, 0}, {0, 0}, {10.0f, -10.0f}},         // minimised: no scale, no crash
    };
    for (const Case& c : cases) {
        const glm::vec2 p = DesktopPlatform::ToFramebuffer(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.cursor.x << ", " << c.cursor.y;
    }
}

TEST(DesktopPlatform, WindowIsPortraitAndFitsTheScreen) {
    struct Case {
        glm::ivec2 workArea;
        glm::ivec2 expected;
    };
    const Case cases[] = {
        {{1280, 720}, {344, 612}},   // the test screen: 85% of its height
        {{3840, 2400}, {1080, 1920}}, // room for the full size: never larger
        {{600, 1900}, {510, 906}},   // a narrow screen: the width decides
        {{0, 0}, {1080, 1920}},      // no monitor reported
    };
    for (const Case& c : cases) {
        const glm::ivec2 size = DesktopPlatform::FitToScreen({1080, 1920}, c.workArea, 0.85f);
        EXPECT_EQ(size, c.expected) << c.workArea.x << " x " << c.workArea.y;
        EXPECT_LT(size.x, size.y);
    }
}

} // namespace
} // namespace wg
