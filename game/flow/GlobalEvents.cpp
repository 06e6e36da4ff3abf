/*
 * Gathers the addresses of the events declared in GlobalEvents into one list, so that code can
 * walk them as IEvent pointers.
 */
#include "game/flow/GlobalEvents.h"

#include <array>

namespace wg {

std::span<IEvent* const> GlobalEvents::All() {
    // Static because the returned span only points into it. The size must match the entries: a
    // spare slot would hold a null pointer.
    static const std::array<IEvent*, 18> all = {
        &CoinsCountChanged, &RequestInGameCoinPickUpAnimation, &RequestCoinsUpdateToActual,
        &RequestCoinsPickUpAnimationFrom, &RequestCoinsPickUpAnimationFromTo, &ScenePreLoadedAfterSplash,
        &SceneLoadedAfterSplash, &ScenePostLoadedAfterSplash, &RequestSplashTransitionToAction,
        &RequestSuccessSound, &RequestClickSound, &RequestCoinCountChangedSound, &RequestSettingsPopUp,
        &SettingsPopUpShown, &SettingsPopUpHidden, &RequestRigidVibration, &RequestContiniousRigidVibration,
        &ColorBlindSymbolsChanged,
    };
    return all;
}

} // namespace wg
