#pragma once
// Coins, scene loading, splash, sounds, settings pop-up and vibration. The three scene events are
// raised together, in declaration order, once per completed main-scene load.
#include <span>

#include <glm/glm.hpp>

#include "engine/core/InplaceFunction.h"
#include "game/framework/Events.h"

namespace wg {

struct GlobalEvents {
    WG_CATALOG_EVENT(CoinsCountChanged, Event<>);
    // World position, coin count.
    WG_CATALOG_EVENT(RequestInGameCoinPickUpAnimation, Event<glm::vec3, int>);
    // Target coin count.
    WG_CATALOG_EVENT(RequestCoinsUpdateToActual, Event<float>);
    // Start position, coin count.
    WG_CATALOG_EVENT(RequestCoinsPickUpAnimationFrom, Event<glm::vec3, int>);
    // Start position, end position, coin count.
    WG_CATALOG_EVENT(RequestCoinsPickUpAnimationFromTo, Event<glm::vec3, glm::vec3, int>);
    WG_CATALOG_EVENT(ScenePreLoadedAfterSplash, Event<>);
    WG_CATALOG_EVENT(SceneLoadedAfterSplash, Event<>);
    WG_CATALOG_EVENT(ScenePostLoadedAfterSplash, Event<>);
    // The action to run while the splash covers the screen.
    WG_CATALOG_EVENT(RequestSplashTransitionToAction, Event<InplaceFunction<void()>>);
    WG_CATALOG_EVENT(RequestSuccessSound, Event<>);
    WG_CATALOG_EVENT(RequestClickSound, Event<>);
    WG_CATALOG_EVENT(RequestCoinCountChangedSound, Event<>);
    WG_CATALOG_EVENT(RequestSettingsPopUp, Event<>);
    WG_CATALOG_EVENT(SettingsPopUpShown, Event<>);
    WG_CATALOG_EVENT(SettingsPopUpHidden, Event<>);
    WG_CATALOG_EVENT(RequestRigidVibration, Event<>);
    WG_CATALOG_EVENT(RequestContiniousRigidVibration, Event<>);
    // The colour-blind switch was flipped: true when the symbols are now on.
    WG_CATALOG_EVENT(ColorBlindSymbolsChanged, Event<bool>);

    static std::span<IEvent* const> All();
};

} // namespace wg
