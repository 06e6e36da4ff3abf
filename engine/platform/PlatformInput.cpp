/*
 * Routes each platform event by its kind to the engine call that handles it. Pointer and key
 * events are posted to Input, focus and pause go to the world's notifications, and a resize is
 * queued on the world as a callback. No state is kept between events, so the caller must apply
 * them in the order they happened.
 */
#include "engine/platform/PlatformInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace wg::PlatformInput {

bool IsPointerEvent(PlatformEventKind kind) {
    return kind == PlatformEventKind::PointerDown || kind == PlatformEventKind::PointerMove ||
           kind == PlatformEventKind::PointerUp || kind == PlatformEventKind::PointerCancel;
}

void Apply(World& world, const PlatformEvent& event) {
    switch (event.kind) {
    case PlatformEventKind::PointerDown: Input::PostPointerDown(world, kPointerId, event.position); break;
    case PlatformEventKind::PointerMove: Input::PostPointerMove(world, kPointerId, event.position); break;
    case PlatformEventKind::PointerUp: Input::PostPointerUp(world, kPointerId, event.position); break;
    case PlatformEventKind::PointerCancel: Input::PostPointerCancel(world, kPointerId); break;
    case PlatformEventKind::KeyDown: Input::PostKeyDown(world, event.key); break;
    case PlatformEventKind::KeyUp: Input::PostKeyUp(world, event.key); break;
    case PlatformEventKind::FocusGained: world.NotifyFocus(true); break;
    case PlatformEventKind::FocusLost: world.NotifyFocus(false); break;
    case PlatformEventKind::Paused: world.NotifyPause(true); break;
    case PlatformEventKind::Resumed: world.NotifyPause(false); break;
    // A minimised window reports 0 x 0; Screen keeps the last real size then.
    case PlatformEventKind::FramebufferResized:
        // Both sides must be positive, so 1080 x 0 is dropped just like 0 x 0.
        if (event.size.x > 0 && event.size.y > 0) {
            const glm::ivec2 size = event.size;
            // The callback captures the size by value because it may run after the event is gone.
            world.PostPlatformEvent([size] { Screen::SetSize(size.x, size.y); });
        }
        break;
    case PlatformEventKind::QuitRequested: break;
    }
}

} // namespace wg::PlatformInput
