/*
 * Drives the rocket model's scale and flight as two separately named sequences, so either can be
 * replaced without touching the other. Scale calls multiply the size recorded in Awake. A flight
 * reads both jellies once, fixes its arc, and then on each update turns the model by comparing its
 * position with the one stored at the previous update. Leaving the level destroys a detached
 * rocket, while ResetForReuse prepares one for another use.
 */
#include "game/presentation/BoosterRocketAnimator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameEvents.h"
#include "game/presentation/JellyView.h"

namespace wg {

namespace {

// Below this a motion or an axis has no usable direction.
constexpr float kMinLength = 1e-6f;

} // namespace

// The recorded scale, its flag and the trail's object reference are left at their defaults on
// purpose: OnCloned and Awake set them for the copy, and taking them from the template would tie
// the copy to the template's trail.
BoosterRocketAnimator::BoosterRocketAnimator(const BoosterRocketAnimator& other)
    : Base(other), trail(other.trail), previousFlyPosition(other.previousFlyPosition) {}

void BoosterRocketAnimator::OnCloned(const CloneMap& map) {
    trail = map.Map(trail);
    _trailObject = trail ? trail->GetObjectRef() : ObjectRef{};
}

void BoosterRocketAnimator::Awake() {
    Base::Awake();
    // A copy wakes with the template's scale: that is the designed size.
    _fullScale = transform().LocalScale();
    _fullScaleKnown = true;
    // Covers a trail assigned directly rather than through cloning; after OnCloned the reference
    // is already set and stays.
    if (trail && _trailObject.IsNull()) _trailObject = trail->GetObjectRef();
    GameEvents::BeforeGenerationReset.Subscribe<&BoosterRocketAnimator::OnLevelLeft>(this);
    GameEvents::ExitGameState.Subscribe<&BoosterRocketAnimator::OnLevelLeft>(this);
}

void BoosterRocketAnimator::OnDestroy() {
    GameEvents::BeforeGenerationReset.Unsubscribe<&BoosterRocketAnimator::OnLevelLeft>(this);
    GameEvents::ExitGameState.Unsubscribe<&BoosterRocketAnimator::OnLevelLeft>(this);
    Base::OnDestroy();
}

void BoosterRocketAnimator::OnLevelLeft() {
    if (transform().Parent()) return; // still riding its jelly, which clears it
    KillSequences(tween::KillMode::Stop);
    gameObject().GetWorld().Destroy(gameObject());
}

void BoosterRocketAnimator::ResetForReuse() {
    KillSequences(tween::KillMode::Stop);
    SetSizeFactor(1.0f);
    // The raw trail pointer is used only while its object lives, since the trail can be destroyed
    // before the model.
    if (ParticleSystem* system = _trailObject.IsAlive() ? trail : nullptr)
        system->Stop(ParticleChildren::Include, ParticleStop::StopEmittingAndClear);
}

// Before Awake has recorded the authored size, the current local scale stands in for it.
glm::vec3 BoosterRocketAnimator::FullScale() const { return _fullScaleKnown ? _fullScale : transform().LocalScale(); }

void BoosterRocketAnimator::AnimateScale(float scale, float duration, tween::Callback onFinish) {
    // The old sequence goes before the new one takes the same id; two at once would both write the
    // scale.
    KillSequence(ScaleSequenceID);
    tween::TweenHandle grow = Scale(FullScale() * scale, duration);
    if (onFinish)
        Sequence({grow, OnFinish(std::move(onFinish))}).SetId(ScaleSequenceID);
    else
        Sequence({grow}).SetId(ScaleSequenceID);
}

void BoosterRocketAnimator::StopAnimateScale() { KillSequence(ScaleSequenceID, tween::KillMode::Stop); }

void BoosterRocketAnimator::SetSizeFactor(float factor) { SetScale(FullScale() * factor); }

void BoosterRocketAnimator::SetHeightFactor(float factor) { SetScaleY(FullScale().y * factor); }

float BoosterRocketAnimator::HeightFactor() const {
    const float full = FullScale().y;
    // An authored height of zero has no ratio, so the factor reads as 0 instead of dividing by
    // zero.
    return full != 0.0f ? GetScaleY() / full : 0.0f;
}

float BoosterRocketAnimator::SizeFactor() const {
    const float full = FullScale().x;
    return full != 0.0f ? GetScaleX() / full : 0.0f;
}

// Keeps the rocket's offset from its jelly. With the rocket at (1, 1, 0), its jelly at (1, 0, 0)
// and the target at (4, 0, 0), the offset is (0, 1, 0) and the end is (4, 1.5, 0).
glm::vec3 BoosterRocketAnimator::FlightEndPoint(glm::vec3 rocket, glm::vec3 from, glm::vec3 target) {
    return target + (rocket - from) + glm::vec3(0.0f, kEndLift, 0.0f);
}

// Continuing that example, the midpoint (2.5, 1.25, 0) is raised by 2 to (2.5, 3.25, 0).
glm::vec3 BoosterRocketAnimator::FlightMiddlePoint(glm::vec3 rocket, glm::vec3 end) {
    return (rocket + end) * 0.5f + glm::vec3(0.0f, kArcHeight, 0.0f);
}

void BoosterRocketAnimator::AnimateFlyToJellyView(const JellyView& fromJellyView, const JellyView& targetJellyView,
                                                  float duration, tween::Callback onFinish) {
    if (ParticleSystem* system = _trailObject.IsAlive() ? trail : nullptr) system->Play();
    const glm::vec3 rocket = GetPosition();
    // Starts the motion history here, so the first update does not measure a jump from where an
    // earlier flight ended.
    previousFlyPosition = rocket;
    const glm::vec3 end = FlightEndPoint(rocket, fromJellyView.transform().Position(), targetJellyView.transform().Position());
    const std::array<glm::vec3, 2> points{FlightMiddlePoint(rocket, end), end};

    KillSequence(FlySequenceID);
    tween::TweenHandle path = MovePath(points, duration).SetEase(tween::Ease::InSine).OnUpdate([this] {
        OrientAlongFlight(Time::DeltaTime());
    });
    if (onFinish)
        Sequence({path, OnFinish(std::move(onFinish))}).SetId(FlySequenceID);
    else
        Sequence({path}).SetId(FlySequenceID);
}

glm::quat BoosterRocketAnimator::RotationAlong(glm::vec3 direction, glm::quat current) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length also keeps the current rotation.
    if (!(length > kMinLength)) return current;
    const glm::vec3 to = direction / length;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float cosine = glm::dot(up, to);
    // Straight down, the cross product and 1 + cosine both vanish and leave nothing to normalise;
    // a half turn about x is used instead.
    if (cosine < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 axis = glm::cross(up, to);
    // Half-angle form: (1 + cos, sin * axis) normalised is the shortest-arc rotation.
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

void BoosterRocketAnimator::OrientAlongFlight(float dt) {
    const glm::vec3 position = GetPosition();
    const glm::vec3 previous = previousFlyPosition;
    previousFlyPosition = position;
    const glm::quat from = GetRotation();
    const glm::quat to = RotationAlong(position - previous, from);
    // At a dt of 1/60 s this is 0.25, a quarter of the way; from 1/15 s upwards the clamp makes it
    // a full turn, never an overshoot.
    const float t = std::clamp(dt * kTurnSpeed, 0.0f, 1.0f);
    // Along the shorter of the two ways round.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    const glm::quat blended = from * (1.0f - t) + target * t;
    // A blend too short to normalise, or NaN, leaves the rotation as it was.
    if (!(glm::length(blended) > kMinLength)) return;
    SetRotation(glm::normalize(blended));
}

} // namespace wg
