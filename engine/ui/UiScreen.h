#pragma once
// The screen size the interface lays itself out for, in pixels: the one wg::Screen the back end
// sets. The canvas reads it every time it places itself, so a resize takes effect on the next layout.
#include <glm/glm.hpp>

namespace wg::ui {

glm::vec2 ScreenSize();
// Sizes below one pixel are refused with an error; the previous size stays.
void SetScreenSize(glm::vec2 pixels);

} // namespace wg::ui
