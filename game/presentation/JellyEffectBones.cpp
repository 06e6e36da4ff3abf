/*
 * Poses a jelly's bones from the deviation of a JellyEffectDeviationProvider. LateUpdate eases
 * them towards the pose frame by frame, while the provider's onReset snaps them onto it; both go
 * through UpdateBones. That method also records whether the pose was reached, and for which
 * deviation and rotation, so that LateUpdate can skip a jelly at rest. Without a provider no bone
 * is moved.
 */
#include "game/presentation/JellyEffectBones.h"

#include <cmath>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/presentation/JellyEffectDeviationProvider.h"

namespace wg {
namespace {

// Normalised linear interpolation along the shorter arc.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
    // q and -q are the same rotation, so flipping the sign makes the blend take the short way
    // round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    const glm::quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                      from.z + (to.z - from.z) * t);
    return glm::normalize(q);
}

} // namespace

// The settled record and the subscription are not copied: a copy starts unsettled and subscribes
// for itself in Awake.
JellyEffectBones::JellyEffectBones(const JellyEffectBones& other)
    : Behaviour(other), effectLerp(other.effectLerp), jellyEffectDeviationProvider(other.jellyEffectDeviationProvider),
      bones(other.bones) {}

void JellyEffectBones::OnCloned(const CloneMap& map) {
    jellyEffectDeviationProvider = map.Map(jellyEffectDeviationProvider);
    for (JellyBone& bone : bones)
        if (GameObject* o = bone.transform.Get()) bone.transform = map.Map(o)->Ref();
}

void JellyEffectBones::Awake() {
    if (!jellyEffectDeviationProvider) jellyEffectDeviationProvider = gameObject().GetComponent<JellyEffectDeviationProvider>();
    if (!jellyEffectDeviationProvider) {
        Log::Error(TextFormat::Concat("JellyEffectBones on '", gameObject().Name(),
                                      "': no JellyEffectDeviationProvider to follow"));
        return;
    }
    jellyEffectDeviationProvider->onReset.Subscribe<&JellyEffectBones::OnReset>(this);
    _subscribedTo = jellyEffectDeviationProvider->GetObjectRef();
}

void JellyEffectBones::OnDestroy() {
    // A provider destroyed along with this object is still in memory here; one destroyed in an
    // earlier frame reads as dead.
    if (_subscribedTo.IsAlive() && jellyEffectDeviationProvider)
        jellyEffectDeviationProvider->onReset.Unsubscribe<&JellyEffectBones::OnReset>(this);
    _subscribedTo = ObjectRef{};
}

void JellyEffectBones::LateUpdate() {
    // This object's own rotation counts too, because turning it could carry the bones off a pose
    // that is set through Rotation.
    if (_settled && jellyEffectDeviationProvider &&
        jellyEffectDeviationProvider->NormalizedDeviation() == _settledDeviation &&
        transform().Rotation() == _settledRotation)
        return;
    // An effectLerp of 30 closes 30 / 60 = half of the gap in a 60 Hz frame and 1 - 0.5^2 = 0.75
    // of it in a 30 Hz frame.
    UpdateBones(JellyEffectDeviationProvider::FrameLerp(effectLerp, gameObject().GetWorld().Time().deltaTime));
}

void JellyEffectBones::OnReset() {
    _settled = false;
    UpdateBones(1.0f);
}

void JellyEffectBones::UpdateBones(float lerp) {
    if (!jellyEffectDeviationProvider) return;
    const float t = std::clamp(lerp, 0.0f, 1.0f);
    const glm::vec2 d = jellyEffectDeviationProvider->NormalizedDeviation();
    bool atPose = true;
    for (const JellyBone& bone : bones) {
        GameObject* object = bone.transform.Get();
        if (!object) continue;
        Transform& tr = object->transform();
        const glm::quat target = Rotation::Euler(glm::vec3(-d.y * bone.maxRotation, 0.0f, d.x * bone.maxRotation));
        const glm::quat rotation = Nlerp(tr.Rotation(), target, t);
        tr.SetRotation(rotation);
        const glm::vec3 local = tr.LocalPosition();
        // Replaces local x and z instead of adding to the authored offset; only y is kept. With d
        // = (0.5, 0), a maxPosition of 0.2 gives x = -0.1 and a maxRotation of 20 gives 10 degrees
        // about z.
        const glm::vec3 goal(-d.x * bone.maxPosition, local.y, -d.y * bone.maxPosition);
        const glm::vec3 next = local + (goal - local) * t;
        tr.SetLocalPosition(next);
        // The absolute value accepts q and -q alike. A single bone short of its pose keeps the
        // whole set unsettled.
        atPose = atPose && std::abs(glm::dot(rotation, target)) > 1.0f - 1e-7f && glm::length(goal - next) < 1e-5f;
    }
    _settled = atPose;
    _settledDeviation = d;
    _settledRotation = transform().Rotation();
}

} // namespace wg
