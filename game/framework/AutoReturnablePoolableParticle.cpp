/*
 * Plays a pooled particle effect and schedules its own return to PoolsManager, using the particle
 * system found on waking.
 */
#include "game/framework/AutoReturnablePoolableParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/render/ParticleSystem.h"
#include "game/framework/PoolsManager.h"

namespace wg {

void AutoReturnablePoolableParticle::Awake() { particle = gameObject().GetComponent<ParticleSystem>(); }

void AutoReturnablePoolableParticle::Play() {
    if (!particle) {
        Log::Error(TextFormat::Concat(gameObject().Name(), " has no particle system to play."));
        // Returned at once, because no delayed return is scheduled on this path and the element
        // would stay handed out.
        PoolsManager::ReturnElement(*this);
        return;
    }
    particle->Play();
    DelayAction(particle->duration, [this] { PoolsManager::ReturnElement(*this); },
                particle->useUnscaledTime ? TimeClock::Unscaled : TimeClock::Scaled);
}

// The return scheduled by Play is left pending, so a stopped effect still goes back at its
// original time.
void AutoReturnablePoolableParticle::Stop() {
    if (particle) particle->Stop();
}

} // namespace wg
