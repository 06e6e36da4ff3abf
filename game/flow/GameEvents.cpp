/*
 * Lists the catalogue's events for callers that handle them alike; a new event needs an entry and
 * a larger array size.
 */
#include "game/flow/GameEvents.h"

#include <array>

namespace wg {

std::span<IEvent* const> GameEvents::All() {
    static const std::array<IEvent*, 11> all = {
        &EnterGameState, &ExitGameState, &RequestLevelIncrease, &BeforeGenerationReset,
        &Generation, &AfterGenerationPreReset, &AfterGenerationReset, &AfterGenerationPostReset,
        &GameStarted, &GameSucceed, &GameLosed,
    };
    return all;
}

} // namespace wg
