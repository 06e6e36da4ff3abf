/*
 * Shows a smoothed frame time and rate on the object's label, formatted through a fixed stack
 * buffer, and asks for 60 frames per second at the start.
 */
#include "game/flow/devpanel/FPSDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CharConv.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"

namespace wg {

namespace {
// Into a buffer the label's text then copies into its own storage: no allocation per frame.
void FormatInto(float dt, char (&line)[48]) {
    const double ms = static_cast<double>(dt) * 1000.0;
    // A dt of 0.02 reads "20.0 ms (50 fps)"; zero or less gives 0 fps instead of a division by
    // zero.
    const double fps = dt > 0.0f ? 1.0 / static_cast<double>(dt) : 0.0;
    char* p = line;
    // Keeps the last byte free for the terminator.
    char* const end = line + sizeof line - 1;
    const auto put = [&](const char* text) {
        while (*text && p < end) *p++ = *text++;
    };
    const auto number = [&](double value, int decimals) {
        if (char* after = CharConv::Fixed(p, end, value, decimals)) p = after;
        else put("?");
    };
    number(ms, 1);
    put(" ms (");
    number(fps, 0);
    put(" fps)");
    *p = '\0';
}
} // namespace

std::string FPSDisplay::Format(float dt) {
    char line[48];
    FormatInto(dt, line);
    return line;
}

void FPSDisplay::Start() { World::Current()->Time().targetFrameRate = 60; }

void FPSDisplay::Update() {
    // Moves a tenth of the way to each new frame time: from 0.020, one frame of 0.120 gives 0.030.
    // Unscaled time keeps it running during a pause.
    deltaTime += (Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    auto* label = gameObject().GetComponent<ui::Text>();
    if (!label) return;
    char line[48];
    FormatInto(deltaTime, line);
    label->text.assign(line);
    label->color = color;
    label->fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Height()) / 25.0f)));
    label->alignment = ui::TextAnchor::UpperLeft;
}

} // namespace wg
