#pragma once
// The framework's own events: application life, pointer, sound switch and developer panel.
#include <span>

#include "game/framework/Event.h"

// Each entry's name is its identifier, spelled once.
#define WG_CATALOG_EVENT(Identifier, ...) static inline __VA_ARGS__ Identifier{#Identifier}

namespace wg {

struct Events {
    WG_CATALOG_EVENT(ApplicationPaused, Event<>);
    WG_CATALOG_EVENT(ApplicationResumed, Event<>);
    WG_CATALOG_EVENT(SceneLoaded, Event<>);
    WG_CATALOG_EVENT(OnUpdate, Event<>);
    WG_CATALOG_EVENT(PointerDown, Event<>);
    WG_CATALOG_EVENT(PointerUp, Event<>);
    WG_CATALOG_EVENT(PointerStay, Event<>);
    WG_CATALOG_EVENT(SoundEnabled, Event<>);
    WG_CATALOG_EVENT(SoundDisabled, Event<>);
    WG_CATALOG_EVENT(RequestDebugPanelShow, Event<>);
    WG_CATALOG_EVENT(RequestDebugPanelHide, Event<>);
    WG_CATALOG_EVENT(DebugPanelRequestPause, Event<>);
    WG_CATALOG_EVENT(DebugPanelRequestResume, Event<>);

    // Every entry in declaration order (for tools and checks).
    static std::span<IEvent* const> All();
};

} // namespace wg
