/*
 * Starts the listed particle systems when a game is won and empties them on the generation reset.
 * Both handlers go through Particles, which leaves out systems that are gone. The event
 * subscriptions last from Awake to OnDestroy.
 */
#include "game/presentation/WinParticle.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameEvents.h"

namespace wg {

void WinParticle::AddParticle(ParticleSystem& system) { _particles.push_back({&system, system.GetObjectRef()}); }

void WinParticle::FillParticlesFromHierarchy() {
    _particles.clear();
    std::vector<ParticleSystem*> found;
    gameObject().GetComponentsInChildren(found, true);
    for (ParticleSystem* system : found) AddParticle(*system);
}

std::vector<ParticleSystem*> WinParticle::Particles() const {
    std::vector<ParticleSystem*> out;
    // The object reference is tested first, because the raw pointer may only be followed while its
    // object is alive.
    for (const Entry& e : _particles)
        if (e.object.IsAlive() && !e.system->IsDestroyRequested()) out.push_back(e.system);
    return out;
}

// Pointer and reference are replaced together, since Particles checks one before using the other.
void WinParticle::OnCloned(const CloneMap& map) {
    for (Entry& e : _particles) {
        e.system = map.Map(e.system);
        e.object = e.system->GetObjectRef();
    }
}

void WinParticle::Awake() {
    // A list filled beforehand is kept as it is.
    if (_particles.empty()) FillParticlesFromHierarchy();
    GameEvents::GameSucceed.Subscribe<&WinParticle::OnGameSucceed>(this);
    GameEvents::AfterGenerationReset.Subscribe<&WinParticle::OnAfterGenerationReset>(this);
}

void WinParticle::OnDestroy() {
    GameEvents::GameSucceed.Unsubscribe<&WinParticle::OnGameSucceed>(this);
    GameEvents::AfterGenerationReset.Unsubscribe<&WinParticle::OnAfterGenerationReset>(this);
}

// Every system is listed on its own, so children are left to their own entries.
void WinParticle::OnGameSucceed() {
    for (ParticleSystem* system : Particles()) system->Play(ParticleChildren::Exclude);
}

void WinParticle::OnAfterGenerationReset() {
    for (ParticleSystem* system : Particles()) {
        // Emission stops before the clear, so no new particles follow the ones removed.
        system->Stop(ParticleChildren::Exclude, ParticleStop::StopEmitting);
        system->Clear(ParticleChildren::Exclude);
    }
}

} // namespace wg
