#pragma once
// A one-shot effect (the rocket burst, for instance): plays once and destroys its own object after
// `duration` seconds, or earlier when the level is reset or the game state is left, whichever
// comes first.
#include "engine/core/InplaceFunction.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/Base.h"

namespace wg {

class ParticleSystem;

class AutoDestroyableParticle : public Base {
    WG_COMPONENT(AutoDestroyableParticle)

public:
    AutoDestroyableParticle() = default;
    AutoDestroyableParticle(const AutoDestroyableParticle& other) = default;

    float duration = 1.0f; // seconds of life after Play
    // When set, the end hands the object to this instead of destroying it (it is then reused).
    InplaceFunction<void(AutoDestroyableParticle&), 48> onDispose;

    void SetParticle(ParticleSystem* system);
    ParticleSystem* Particle() const;

    void Play();
    // Destroys the object at the end of the frame; asking again is harmless.
    void Dispose();

    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ParticleSystem* _particle = nullptr;
    ObjectRef _particleObject;
};

} // namespace wg
