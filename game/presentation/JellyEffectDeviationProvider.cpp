#include "game/presentation/JellyEffectDeviationProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wg {
namespace {

float LengthSquared(glm::vec2 v) { return glm::dot(v, v); }

} // namespace

JellyEffectDeviationProvider::JellyEffectDeviationProvider(const JellyEffectDeviationProvider& other)
    : Behaviour(other), deltaDistanceForMaxDeviation(other.deltaDistanceForMaxDeviation),
      moveBackLerp(other.moveBackLerp), moveBackDeceleration(other.moveBackDeceleration),
      _isEffectEnabled(other._isEffectEnabled) {}

float JellyEffectDeviationProvider::FrameLerp(float rate, float dt) {
    if (dt <= 0.0f) return 0.0f;
    const float perReferenceFrame = std::clamp(rate / ReferenceFrameRate, 0.0f, 1.0f);
    if (perReferenceFrame >= 1.0f) return 1.0f;
    // What is left after n reference frames is (1 - f)^n; a frame of dt is dt * 60 of them.
    return 1.0f - std::pow(1.0f - perReferenceFrame, dt * ReferenceFrameRate);
}

float JellyEffectDeviationProvider::DeltaTime() const { return gameObject().GetWorld().Time().deltaTime; }

void JellyEffectDeviationProvider::Awake() { ResetEffect(); }

void JellyEffectDeviationProvider::SetIsEffectEnabled(bool enabled) {
    if (enabled && !_isEffectEnabled) _previousPosition = transform().Position();
    _isEffectEnabled = enabled;
}

bool JellyEffectDeviationProvider::IsMoveBackRunning() const {
    return !_moveBackRoutine.IsNull() && gameObject().GetWorld().Routines().IsRunning(_moveBackRoutine);
}

void JellyEffectDeviationProvider::ResetEffect() {
    StopMoveBack();
    _cumulativeAcceleration = glm::vec2(0.0f);
    _moveBackCumulativeAcceleration = glm::vec2(0.0f);
    _previousPosition = transform().Position();
    onReset.Invoke();
}

void JellyEffectDeviationProvider::Update() {
    const glm::vec3 position = transform().Position();
    const glm::vec2 movement(position.x - _previousPosition.x, position.z - _previousPosition.z);
    _previousPosition = position;
    if (!_isEffectEnabled) return;

    const float dt = DeltaTime();
    const float d = deltaDistanceForMaxDeviation;
    // Frozen time has no velocity to read; a template without a distance has no wobble.
    if (dt <= 0.0f || !(d > 0.0f)) return;

    const float referenceFrames = dt * ReferenceFrameRate;
    const glm::vec2 perReferenceFrame = movement / referenceFrames;
    const glm::vec2 a = glm::clamp(perReferenceFrame, glm::vec2(-d), glm::vec2(d)) / d;
    if (LengthSquared(a) <= MoveDeltaEpsilon) {
        if (!_hasMoveBack) StartMoveBack();
        return;
    }
    glm::vec2 base = _cumulativeAcceleration;
    if (_hasMoveBack) {
        // Carries on from the mirror of the swing target, whether the swing is still running.
        base = -_moveBackCumulativeAcceleration;
        StopMoveBack();
    }
    _cumulativeAcceleration = glm::clamp(a * referenceFrames + base, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void JellyEffectDeviationProvider::StartMoveBack() {
    _hasMoveBack = true;
    if (moveBackDeceleration >= 1.0f) {
        // No swing: the next motion carries on from where the deviation is now.
        _moveBackCumulativeAcceleration = -_cumulativeAcceleration;
        return;
    }
    _moveBackRoutine = StartRoutine(MoveBack());
}

void JellyEffectDeviationProvider::StopMoveBack() {
    if (!_moveBackRoutine.IsNull()) StopRoutine(_moveBackRoutine);
    _moveBackRoutine = RoutineHandle{};
    _hasMoveBack = false;
}

Routine JellyEffectDeviationProvider::MoveBack() {
    const float k = moveBackDeceleration;
    glm::vec2& c = _cumulativeAcceleration;
    glm::vec2& m = _moveBackCumulativeAcceleration;
    m = -k * c;
    if (LengthSquared(m) <= StopMoveBackEpsilon || LengthSquared(c) <= StopMoveBackEpsilon) co_return;
    const TimeState& time = gameObject().GetWorld().Time();
    int64_t lastStepFrame = time.frameCount - 1;
    for (;;) {
        // Started from an update, the routine is resumed again in the same frame's routine slot;
        // one step per frame is what the swing is tuned for.
        if (time.frameCount == lastStepFrame) {
            co_await NextFrame{};
            continue;
        }
        lastStepFrame = time.frameCount;
        if (LengthSquared(m - c) <= ChangeMoveBackDirectionEpsilon) {
            // At most one flip per frame: a target that lands next to the deviation again waits
            // for the next frame instead of flipping on within this one.
            m = -k * m;
            if (LengthSquared(m) <= StopMoveBackEpsilon || LengthSquared(c) <= StopMoveBackEpsilon) co_return;
        }
        if (LengthSquared(m - c) > ChangeMoveBackDirectionEpsilon) c += (m - c) * FrameLerp(moveBackLerp, DeltaTime());
        co_await NextFrame{};
    }
}

} // namespace wg
