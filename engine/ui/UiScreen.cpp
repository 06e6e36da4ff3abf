/*
 * Passes the interface's screen size to and from Screen, converting between float vectors and
 * whole pixels.
 */
#include "engine/ui/UiScreen.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Screen.h"

namespace wg::ui {

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

void SetScreenSize(glm::vec2 pixels) {
    // NaN fails both comparisons and is refused by the negation; the upper limit keeps the rounded
    // values within int.
    if (!(pixels.x >= 1.0f && pixels.y >= 1.0f) || pixels.x > 1e6f || pixels.y > 1e6f) {
        Log::Error(TextFormat::Concat("UI screen size refused: ", std::to_string(pixels.x), " x ",
                                      std::to_string(pixels.y), " is not a positive size"));
        return;
    }
    Screen::SetSize(static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)));
}

} // namespace wg::ui
