#pragma once
// Hands a back end's events to the engine: pointer and keys to Input (pointer id 0), focus and
// pause to the world's notifications, a new framebuffer size to Screen. Every one takes effect in
// the next frame's platform events, like any other input. Quit requests are the program's.
#include "engine/platform/Platform.h"

namespace wg {

class World;

namespace PlatformInput {
// The id the first (and only) pointer gets.
constexpr int kPointerId = 0;

bool IsPointerEvent(PlatformEventKind kind);
void Apply(World& world, const PlatformEvent& event);
} // namespace PlatformInput

} // namespace wg
