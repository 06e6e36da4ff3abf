#pragma once
// The rocket model: its grow and shrink, and its flight in an arc to the target jelly with the
// nose turned along the way it moves.
//
// Sizes are in units of the model's authored size (its local scale when it was created), so 1 is
// "as designed" and 0 is gone; the height factor is the same along the model's local y only.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/tween/TweenTypes.h"
#include "game/ui/Base.h"

namespace wg {

class JellyView;
class ParticleSystem;

class BoosterRocketAnimator : public Base {
    WG_COMPONENT(BoosterRocketAnimator)

public:
    static constexpr std::string_view ScaleSequenceID = "sc";
    static constexpr std::string_view FlySequenceID = "fly";
    // How fast the nose turns towards the direction of flight: fraction per second.
    static constexpr float kTurnSpeed = 15.0f;
    // The arc's end sits this high above the matching spot on the target, its middle this high
    // above the straight line.
    static constexpr float kEndLift = 0.5f;
    static constexpr float kArcHeight = 2.0f;

    BoosterRocketAnimator() = default;
    BoosterRocketAnimator(const BoosterRocketAnimator& other);

    // The flight trail, set on the template.
    ParticleSystem* trail = nullptr;
    // World position at the previous flight update.
    glm::vec3 previousFlyPosition{0.0f};

    void OnCloned(const CloneMap& map) override;

    // One sequence "sc": to `scale` times the authored size over `duration`, then onFinish.
    // Replaces a scale animation still running.
    void AnimateScale(float scale, float duration, tween::Callback onFinish = nullptr);
    // Stops "sc" where it is, without its end.
    void StopAnimateScale();
    // Uniform size now, in authored units.
    void SetSizeFactor(float factor);
    // Height along local y now, in authored units; x and z stay.
    void SetHeightFactor(float factor);
    float HeightFactor() const;
    float SizeFactor() const;

    // From where the model is, an arc (Catmull-Rom through start, middle, end, sine ease-in) to
    // the spot on `targetJellyView` matching the model's spot on `fromJellyView`, raised by
    // kEndLift; then onFinish. Both jellies are read only now.
    void AnimateFlyToJellyView(const JellyView& fromJellyView, const JellyView& targetJellyView, float duration,
                               tween::Callback onFinish = nullptr);
    // The arc's end and middle for a model at `rocket` riding a jelly at `from`, aimed at `target`.
    static glm::vec3 FlightEndPoint(glm::vec3 rocket, glm::vec3 from, glm::vec3 target);
    static glm::vec3 FlightMiddlePoint(glm::vec3 rocket, glm::vec3 end);
    // The rotation turning world up onto `direction` by the shortest arc; `current` when the
    // direction has no length.
    static glm::quat RotationAlong(glm::vec3 direction, glm::quat current);
    // One orientation step: towards the motion since the last step by dt * kTurnSpeed (at most
    // all the way). Not moved: the rotation stays.
    void OrientAlongFlight(float dt);

    // A model that left its jelly (flying to a target or shrinking away) belongs to the level it
    // was used in: when that level is left or reset it goes at once, without its burst.
    void OnLevelLeft();
    // Back to a fresh model's look: full size, sequences and trail stopped.
    void ResetForReuse();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    glm::vec3 FullScale() const;

    glm::vec3 _fullScale{1.0f};
    bool _fullScaleKnown = false;
    ObjectRef _trailObject;
};

} // namespace wg
