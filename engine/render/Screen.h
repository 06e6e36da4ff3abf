#pragma once
// The size of the drawing surface in pixels, set by the back end when the window or canvas
// changes. The default is the portrait phone screen the game is laid out for; the static-state
// reset brings it back.
namespace wg {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 320.0f;

    static int Width();
    static int Height();
    static float Dpi();
    // Non-positive sizes are logged and ignored (a minimised window reports 0 x 0).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

} // namespace wg
