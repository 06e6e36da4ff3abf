/*
 * Holds the surface size and dpi in one process-wide record, created and registered for reset on
 * first use.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"

namespace wg {
namespace {

struct State {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
};

State& Get() {
    static State* state = [] {
        static State s;
        StaticState::RegisterReset("Screen", [] { s = State{}; });
        return &s;
    }();
    return *state;
}

} // namespace

int Screen::Width() { return Get().width; }
int Screen::Height() { return Get().height; }
float Screen::Dpi() { return Get().dpi; }

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects both, so width and height always change together and stay positive
    // for callers that divide by them.
    if (width <= 0 || height <= 0) {
        Log::Error(TextFormat::Concat("Screen: ignored size ", std::to_string(width), " x ", std::to_string(height)));
        return;
    }
    Get().width = width;
    Get().height = height;
}

void Screen::SetDpi(float dpi) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0.0f)) {
        Log::Error(TextFormat::Concat("Screen: ignored dpi ", std::to_string(dpi)));
        return;
    }
    Get().dpi = dpi;
}

} // namespace wg
