/*
 * Keeps whether the rocket is armed and turns each change into an event for its listeners.
 * MakeReadyForUse stores the merge state that Use later asks for a target, so without it Use can
 * only end in expiry.
 */
#include "game/presentation/JellyBoosterRocket.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/presentation/BoosterEventObserver.h"
#include "game/presentation/JellyView.h"

namespace wg {

void JellyBoosterRocket::ClearBooster() {
    _isReadyForUse = false;
    boosterCleared.Invoke();
}

void JellyBoosterRocket::MakeReadyForUse(IBoosterMergeState* stateMergeBlocks) {
    _stateMergeBlocks = stateMergeBlocks;
    _isReadyForUse = true;
    // The state is already set here, and the observer, when there is one, hears of it before the
    // rocket's own listeners.
    if (auto* observer = BoosterEventObserver::Current()) observer->OnBoosterReadyForUse(*_jellyView);
    boosterReadyForUse.Invoke();
}

void JellyBoosterRocket::Use() {
    // Disarmed before any event goes out, so listeners to either outcome already read
    // IsReadyForUse as false.
    _isReadyForUse = false;
    if (!_stateMergeBlocks) {
        Log::Error(TextFormat::Concat("JellyBoosterRocket on '", _jellyView->gameObject().Name(),
                                      "': used without a merge state to take a target from; it expires."));
        if (auto* observer = BoosterEventObserver::Current()) observer->OnBoosterExpired(*_jellyView);
        boosterExpired.Invoke();
        return;
    }
    JellyView* target = _stateMergeBlocks->UseRocketBooster(_jellyView->ColorType(), _bombFlyDuration);
    auto* observer = BoosterEventObserver::Current();
    if (!target) {
        if (observer) observer->OnBoosterExpired(*_jellyView);
        boosterExpired.Invoke();
        return;
    }
    if (observer) observer->OnBoosterUsed(*_jellyView, *target, _bombFlyDuration);
    boosterUsed.Invoke(target, _bombFlyDuration);
}

} // namespace wg
