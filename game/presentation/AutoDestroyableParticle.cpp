/*
 * Ends a particle effect by timer or by game event, with each path meeting in Dispose. Play starts
 * the system and the timer; Dispose then destroys the object or, when onDispose is set, clears it
 * and hands it over for reuse.
 */
#include "game/presentation/AutoDestroyableParticle.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameEvents.h"

namespace wg {

void AutoDestroyableParticle::SetParticle(ParticleSystem* system) {
    _particle = system;
    _particleObject = system ? system->GetObjectRef() : ObjectRef{};
}

ParticleSystem* AutoDestroyableParticle::Particle() const {
    if (!_particle || !_particleObject.IsAlive() || _particle->IsDestroyRequested()) return nullptr;
    return _particle;
}

// The defaulted copy constructor leaves the template's system in the copy; this swaps in the
// mapped one and renews the object reference with it.
void AutoDestroyableParticle::OnCloned(const CloneMap& map) { SetParticle(map.Map(_particle)); }

void AutoDestroyableParticle::Awake() {
    Base::Awake();
    GameEvents::AfterGenerationReset.Subscribe<&AutoDestroyableParticle::Dispose>(this);
    GameEvents::ExitGameState.Subscribe<&AutoDestroyableParticle::Dispose>(this);
}

void AutoDestroyableParticle::OnDestroy() {
    GameEvents::AfterGenerationReset.Unsubscribe<&AutoDestroyableParticle::Dispose>(this);
    GameEvents::ExitGameState.Unsubscribe<&AutoDestroyableParticle::Dispose>(this);
    Base::OnDestroy();
}

void AutoDestroyableParticle::Play() {
    if (ParticleSystem* system = Particle()) system->Play();
    else
        Log::Error(TextFormat::Concat(gameObject().Name(), ": AutoDestroyableParticle has no particle system to play"));
    // Disposal does not wait for the particles: the effect is sized to its duration.
    DelaySequence(duration, [this] { Dispose(); });
}

void AutoDestroyableParticle::Dispose() {
    // A spare waiting for its first or next burst has nothing to end.
    if (!gameObject().ActiveSelf()) return;
    if (!onDispose) {
        gameObject().GetWorld().Destroy(gameObject());
        return;
    }
    // An early end leaves the timer from Play pending; unless stopped here, it could dispose of
    // the object in its next use. The callback comes last, so it receives an object already
    // stopped and cleared.
    KillSequences(tween::KillMode::Stop);
    if (ParticleSystem* system = Particle()) system->Stop(ParticleChildren::Include, ParticleStop::StopEmittingAndClear);
    onDispose(*this);
}

} // namespace wg
