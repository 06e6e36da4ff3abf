/*
 * Lists the framework's events in an array that is built once.
 */
#include "game/framework/Events.h"

#include <array>

namespace wg {

std::span<IEvent* const> Events::All() {
    // The size is set by hand: too small fails to compile, too large leaves null pointers at the
    // end.
    static const std::array<IEvent*, 13> all = {
        &ApplicationPaused, &ApplicationResumed, &SceneLoaded, &OnUpdate, &PointerDown,
        &PointerUp, &PointerStay, &SoundEnabled, &SoundDisabled, &RequestDebugPanelShow,
        &RequestDebugPanelHide, &DebugPanelRequestPause, &DebugPanelRequestResume,
    };
    return all;
}

} // namespace wg
