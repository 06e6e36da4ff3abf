#pragma once
// Turns the jelly's motion in the board plane into a deviation in [-1, 1] x [-1, 1] and, when the
// motion stops, swings it back and forth with shrinking amplitude. JellyEffectBones reads the
// deviation; the jelly view switches the effect off around instant jumps and resets it on spawn.
//
// Everything is measured against a 60 Hz frame, so the wobble looks the same at any frame rate:
// a frame's motion counts as the velocity it would be at 60 Hz (for the stillness test and the
// per-frame clamp), it adds to the deviation by distance, and the swing-back closes the same share
// of the gap per second as it would in 60 Hz frames.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/framework/Multicast.h"

namespace wg {

class JellyEffectDeviationProvider : public Behaviour {
    WG_COMPONENT(JellyEffectDeviationProvider)

    // Squared length of a frame's normalised motion below which the jelly counts as still.
    static constexpr float MoveDeltaEpsilon = 0.01f;
    // Squared length below which the swing-back ends.
    static constexpr float StopMoveBackEpsilon = 0.001f;
    // Squared distance to the swing target below which the target flips.
    static constexpr float ChangeMoveBackDirectionEpsilon = 0.01f;
    // The frame rate the constants are tuned for.
    static constexpr float ReferenceFrameRate = 60.0f;

    // Set in the editor (the template).
    float deltaDistanceForMaxDeviation = 0.0f;
    float moveBackLerp = 0.0f;
    // 1 or more means no swing-back at all: such a swing would never die down.
    float moveBackDeceleration = 0.0f;

    JellyEffectDeviationProvider() = default;
    // A copy takes the editor values and starts still, with no listeners.
    JellyEffectDeviationProvider(const JellyEffectDeviationProvider& other);

    bool IsEffectEnabled() const { return _isEffectEnabled; }
    // Switching on takes the current position as the rest point, so the jump since the last
    // applied frame is not read as motion. Switching off leaves a running swing-back running.
    void SetIsEffectEnabled(bool enabled);

    glm::vec2 NormalizedDeviation() const { return _cumulativeAcceleration; }
    glm::vec2 MoveBackTarget() const { return _moveBackCumulativeAcceleration; }
    bool IsMoveBackRunning() const;

    // Stops and forgets a swing-back, zeroes the deviation, takes the current position as the
    // rest point and raises onReset.
    void ResetEffect();

    Multicast<> onReset;

    // Share of the remaining distance covered in one frame of `dt` seconds by a lerp of `rate` per
    // second (the fraction is rate / 60 per 60 Hz frame, capped at 1).
    static float FrameLerp(float rate, float dt);

protected:
    void Awake() override;
    void Update() override;

private:
    Routine MoveBack();
    void StartMoveBack();
    void StopMoveBack();
    float DeltaTime() const;

    bool _isEffectEnabled = true;
    glm::vec2 _cumulativeAcceleration{0.0f};
    glm::vec2 _moveBackCumulativeAcceleration{0.0f};
    glm::vec3 _previousPosition{0.0f};
    RoutineHandle _moveBackRoutine;
    // A swing-back that ended by itself still counts until the next motion or reset.
    bool _hasMoveBack = false;
};

} // namespace wg
