#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wg {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other), duration(other.duration), loop(other.loop), playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime), rateOverTime(other.rateOverTime), burstCount(other.burstCount),
      maxParticles(other.maxParticles), simulationSpeed(other.simulationSpeed),
      useUnscaledTime(other.useUnscaledTime) {}

void ParticleSystem::ForEach(ParticleChildren children, FunctionRef<void(ParticleSystem&)> fn) {
    if (children == ParticleChildren::Exclude) {
        fn(*this);
        return;
    }
    // The list is kept between calls for its capacity; a call made while it is in use (from inside
    // fn) gets a list of its own.
    static std::vector<ParticleSystem*> kept;
    static bool keptInUse = false;
    std::vector<ParticleSystem*> own;
    const bool useKept = !keptInUse;
    std::vector<ParticleSystem*>& all = useKept ? kept : own;
    if (useKept) keptInUse = true;
    all.clear();
    gameObject().GetComponentsInChildren(all, true);
    // A system on this object that is being destroyed is not listed, yet the call was made on it.
    if (std::find(all.begin(), all.end(), this) == all.end()) fn(*this);
    for (ParticleSystem* p : all) fn(*p);
    if (useKept) keptInUse = false;
}

void ParticleSystem::Play(ParticleChildren children) {
    ForEach(children, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(ParticleChildren children, ParticleStop how) {
    ForEach(children, [how](ParticleSystem& p) { p.StopSelf(how); });
}

void ParticleSystem::Pause(ParticleChildren children) {
    ForEach(children, [](ParticleSystem& p) {
        if (p._playing) p._paused = true;
    });
}

void ParticleSystem::Clear(ParticleChildren children) {
    ForEach(children, [](ParticleSystem& p) {
        p._ages.clear();
        p.SettleIfDone();
    });
}

void ParticleSystem::PlaySelf() {
    if (_paused) {
        _paused = false;
        return;
    }
    if (_emitting) return; // already running: Play does not restart a cycle
    // Room for every particle it may hold, so emitting never grows the list mid-play.
    _ages.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    _playing = true;
    _emitting = true;
    _emitted = 0;
    _cycles = 0;
    StartCycle();
}

void ParticleSystem::StopSelf(ParticleStop how) {
    _emitting = false;
    _paused = false;
    _time = 0.0f;
    _rateCarry = 0.0f;
    if (how == ParticleStop::StopEmittingAndClear) _ages.clear();
    SettleIfDone();
}

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles - ParticleCount());
    const int n = std::clamp(count, 0, room);
    _ages.insert(_ages.end(), static_cast<size_t>(n), 0.0f);
    _emitted += n;
}

void ParticleSystem::StartCycle() {
    _time = 0.0f;
    _rateCarry = 0.0f;
    ++_cycles;
    Emit(burstCount);
}

void ParticleSystem::EmitOverTime(float seconds) {
    if (rateOverTime <= 0.0f || seconds <= 0.0f) return;
    _rateCarry += rateOverTime * seconds;
    const float whole = std::floor(_rateCarry);
    _rateCarry -= whole;
    Emit(static_cast<int>(whole));
}

void ParticleSystem::SettleIfDone() {
    if (!_emitting && _ages.empty()) {
        _playing = false;
        _paused = false;
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!_playing || _paused || !(seconds > 0.0f)) return;
    const float life = std::max(0.0f, startLifetime);
    for (float& a : _ages) a += seconds;
    std::erase_if(_ages, [life](float age) { return age >= life; });

    const float cycle = std::max(duration, kMinDuration);
    float remaining = seconds;
    // Bounded: a huge step on a short looping cycle must not spin.
    for (int guard = 0; _emitting && remaining > 0.0f && guard < 10000; ++guard) {
        const float step = std::min(remaining, cycle - _time);
        EmitOverTime(step);
        _time += step;
        remaining -= step;
        if (_time < cycle) break;
        if (loop) {
            StartCycle();
        } else {
            _emitting = false;
            _time = cycle;
        }
    }
    SettleIfDone();
}

void ParticleSystem::OnEnable() {
    // Room for every particle it may hold, made when it is switched on (a pooled effect is
    // switched on as the board is built), so a first play in the middle of a turn allocates
    // nothing.
    _ages.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::Update() {
    const TimeState& t = gameObject().GetWorld().Time();
    Simulate((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * simulationSpeed);
}

} // namespace wg
