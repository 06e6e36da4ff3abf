/*
 * Passes enable changes and routine requests on to the world of the behaviour's object.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wg {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the world is told, so its handler already sees the new state.
    _enabled = enabled;
    gameObject().GetWorld().OnBehaviourEnabledChanged(*this);
}


RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only the object counts here: a disabled behaviour on an active object still gets past this
    // check.
    if (!gameObject().ActiveInHierarchy()) return {}; // an inactive object cannot run routines
    return gameObject().GetWorld().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { gameObject().GetWorld().Routines().Stop(handle); }
void Behaviour::StopAllRoutines() { gameObject().GetWorld().Routines().StopAll(this); }

} // namespace wg
