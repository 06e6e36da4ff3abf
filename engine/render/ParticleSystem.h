#pragma once
// A particle effect as data: timing, emission and the live particles' ages. The renderer back end
// draws the particles from their ages; nothing here moves or shapes them.
//
// One cycle lasts `duration` seconds. Playing emits a burst at the start of each cycle and
// `rateOverTime` particles per second during it; a looping system starts a new cycle at the end,
// a one-shot stops emitting. The system counts as playing until it stops emitting and its last
// particle has died, so an effect is never cut off mid-flight by its own end.
//
// Time advances in this component's per-frame update, so an inactive object's effect is frozen.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FunctionRef.h"

namespace wg {

// Whether Play, Stop, Pause and Clear also reach the particle systems on child objects (an effect
// is often a few systems under one root).
enum class ParticleChildren { Include, Exclude };
enum class ParticleStop { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Behaviour {
    WG_COMPONENT(ParticleSystem)

    ParticleSystem() = default;
    // Copies the settings only: a copy starts idle, without particles.
    ParticleSystem(const ParticleSystem& other);

    float duration = 1.0f; // seconds per cycle; kept at least kMinDuration
    bool loop = false;
    bool playOnAwake = false; // plays each time the component is enabled
    float startLifetime = 1.0f;
    float rateOverTime = 10.0f; // particles per second
    int burstCount = 0;         // particles at the start of each cycle
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;

    static constexpr float kMinDuration = 0.05f;

    void Play(ParticleChildren children = ParticleChildren::Include);
    void Stop(ParticleChildren children = ParticleChildren::Include,
              ParticleStop how = ParticleStop::StopEmitting);
    void Pause(ParticleChildren children = ParticleChildren::Include);
    // Removes the live particles; emission goes on if it was running.
    void Clear(ParticleChildren children = ParticleChildren::Include);
    // Emits `count` particles at once, playing or not (up to maxParticles).
    void Emit(int count);
    // Advances this system alone by `seconds` of its own time (the per-frame update calls it).
    void Simulate(float seconds);

    // False while paused.
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsEmitting() const { return _emitting; }
    bool IsPaused() const { return _paused; }
    bool IsAlive() const { return _playing || !_ages.empty(); }
    // Position in the current cycle, seconds.
    float Time() const { return _time; }
    // Particles alive now.
    int ParticleCount() const { return static_cast<int>(_ages.size()); }
    // Particles emitted since the last Play from a stopped state.
    int64_t EmittedCount() const { return _emitted; }
    // Cycles begun since that Play (1 during the first cycle).
    int CycleCount() const { return _cycles; }
    // Age of every live particle in seconds, oldest first.
    const std::vector<float>& ParticleAges() const { return _ages; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ForEach(ParticleChildren children, FunctionRef<void(ParticleSystem&)> fn);
    void PlaySelf();
    void StopSelf(ParticleStop how);
    void EmitOverTime(float seconds);
    void StartCycle();
    void SettleIfDone();

    std::vector<float> _ages;
    float _time = 0.0f;
    float _rateCarry = 0.0f; // fraction of a particle owed by the rate so far
    int64_t _emitted = 0;
    int _cycles = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _paused = false;
};

} // namespace wg
