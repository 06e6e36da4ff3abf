#pragma once
// Plays the scene's celebration particles when a level is won, and stops and clears them when the
// next level is set up.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace wg {

class ParticleSystem;

class WinParticle : public Behaviour {
    WG_COMPONENT(WinParticle)

public:
    WinParticle() = default;
    WinParticle(const WinParticle& other) = default;

    // The celebration systems, in play order. Left empty, it is filled on wake-up with every
    // particle system on this object and below (inactive ones included).
    void AddParticle(ParticleSystem& system);
    void FillParticlesFromHierarchy();
    // The listed systems that still exist.
    std::vector<ParticleSystem*> Particles() const;

    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameSucceed();
    void OnAfterGenerationReset();

    struct Entry {
        ParticleSystem* system;
        ObjectRef object; // the system's object, so a destroyed one is never touched
    };
    std::vector<Entry> _particles;
};

} // namespace wg
