#pragma once
// A pooled particle effect that goes back to the pool registry by itself once it has played one
// cycle of its particle system.
#include "game/framework/PoolableElement.h"

namespace wg {

class ParticleSystem;

class AutoReturnablePoolableParticle : public PoolableElement {
    WG_COMPONENT(AutoReturnablePoolableParticle)

public:
    AutoReturnablePoolableParticle() = default;
    // A copy finds its own particle system when it wakes.
    AutoReturnablePoolableParticle(const AutoReturnablePoolableParticle& other) : PoolableElement(other) {}

    // Plays the effect, then returns this element after the system's duration (on the clock the
    // system runs on). Taken back earlier, it is not returned a second time: deactivation stops
    // the pending return.
    void Play();
    // Stops emitting; stays handed out.
    void Stop();

    ParticleSystem* particle = nullptr;

protected:
    void Awake() override;
};

} // namespace wg
