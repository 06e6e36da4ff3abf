#pragma once
// The game program's command line (desktop; the web build takes the same from its page).
//   wobblegrid [--level-number N] [--seed S] [--content DIR] [--moves "R0+1 C2-1 ..."]
//              [--frame-time SECONDS] [--frames N] [--screenshot FILE.png] [--trace FILE.json]
//              [--taps "Settings Sound/Switch key:D ..."] [--dev-panel] [--window-size WxH]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/sim/SimOptions.h"

namespace wg::app {

struct AppOptions {
    std::optional<int> frames;        // quit after this many frames (and after the moves)
    std::optional<std::string> screenshot;
    std::optional<int> levelNumber;   // 1-based, mapped through the level loop
    std::vector<sim::Move> moves;     // played through the pointer, as the simulator plays them
    std::optional<float> frameTime;   // fixed steps instead of the clock
    std::optional<std::string> trace; // the simulator's JSON trace of what was played
    std::optional<std::string> contentDir;
    uint64_t seed = 1;
    bool help = false;
    // Taps on screen objects by name ("Parent/Name" when a name repeats) or the D key, each 30
    // frames after the last and held for one frame, and "wait:N" (N more frames), played
    // through the pointer once the loading screen has gone and before the moves: how tests and
    // tools reach the settings and developer panels.
    std::vector<std::string> taps;
    // The developer panel's gesture works (off in a shipped game).
    bool devPanel = false;
    // The window's size in pixels (scaled down only when the screen is smaller): how a phone's
    // shape is looked at on the desktop. Else the portrait default.
    std::optional<glm::ivec2> windowSize;

    // Moves or a trace ask for a scripted run: the start tap and the moves come from the script,
    // and the mouse is ignored until it is done.
    bool Scripted() const { return !moves.empty() || trace.has_value(); }
};

// False with one line naming the bad argument.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string AppUsage();

} // namespace wg::app
