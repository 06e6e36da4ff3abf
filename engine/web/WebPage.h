#pragma once
// What the program tells the page around its canvas (web/index.html): the first frame is drawn
// (the loading cover goes, and its time is kept for the speed report), or the game cannot run
// (a short message instead of a blank canvas), and where start-up stands (the speed report lists
// the time between these marks). RunFrames is the page's frame loop.
#include <string_view>

namespace wg::WebPage {
void FirstFrameDrawn();
// A performance mark "wg:<phase>" at the end of a start-up phase.
void MarkStartup(const char* phase);
void ShowFailure(std::string_view message);
// Calls frame(arg) on every animation frame from now on (none while the page is hidden).
void RunFrames(void (*frame)(void*), void* arg);
} // namespace wg::WebPage
