#pragma once
// Behaviours receive the engine's lifecycle calls:
//   Awake and OnEnable run inside the call that first activates the object (Awake once, even when
//   the behaviour is disabled); Start runs at the beginning of the next frame, before the first
//   Update; then Update and LateUpdate every frame while active and enabled; OnDisable on
//   deactivation or disabling; OnDestroy at the end of the frame in which destruction was asked.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace wg {

// Input components run before the input manager, which runs before every other behaviour.
enum class UpdatePhase { Input = 0, InputManager = 1, Default = 2 };

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _enableCalled; }
    bool IsAwake() const { return _awoken; }

    // Runs the routine's first step now; later steps once per frame. Stopped by deactivation of
    // this behaviour's object, by StopRoutine and by StopAllRoutines. A routine stopped while it
    // runs finishes its current step.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults mark the behaviour as one without per-frame work, so the loop stops
    // calling it (most behaviours only react to events).
    virtual void Update() { _hasNoUpdate = true; }
    virtual void LateUpdate() { _hasNoLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual UpdatePhase Phase() const { return UpdatePhase::Default; }

private:
    friend class World;
    friend class RoutineScheduler;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyCalled = false;
    bool _hasNoUpdate = false;
    bool _hasNoLateUpdate = false;
    bool _startedRoutine = false; // once set, its teardown asks the scheduler to stop its routines
    UpdatePhase _phase = UpdatePhase::Default;
    // Where each of the world's frame lists last held it, so that forgetting it is no search; a
    // slot is trusted only when the list still holds this behaviour there.
    static constexpr size_t kWorldListCount = 7;
    std::array<uint32_t, kWorldListCount> _worldListSlots{};
};

} // namespace wg
