#pragma once
// The life of one level attempt. The reset sequence raises BeforeGenerationReset, Generation,
// AfterGenerationPreReset, AfterGenerationReset and AfterGenerationPostReset in that order.
#include <span>

#include "game/framework/Events.h"

namespace wg {

struct GameEvents {
    WG_CATALOG_EVENT(EnterGameState, Event<>);
    WG_CATALOG_EVENT(ExitGameState, Event<>);
    WG_CATALOG_EVENT(RequestLevelIncrease, Event<>);
    WG_CATALOG_EVENT(BeforeGenerationReset, Event<>);
    WG_CATALOG_EVENT(Generation, Event<>);
    WG_CATALOG_EVENT(AfterGenerationPreReset, Event<>);
    WG_CATALOG_EVENT(AfterGenerationReset, Event<>);
    WG_CATALOG_EVENT(AfterGenerationPostReset, Event<>);
    WG_CATALOG_EVENT(GameStarted, Event<>);
    WG_CATALOG_EVENT(GameSucceed, Event<>);
    WG_CATALOG_EVENT(GameLosed, Event<>);

    static std::span<IEvent* const> All();
};

} // namespace wg
