#pragma once
// Moves and tilts the jelly's bones towards the pose of the current deviation: they lag opposite to
// the motion on the board plane, tilting about z for sideways motion and about x for motion along
// z. Smoothing is measured against a 60 Hz frame, like the deviation itself.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

namespace wg {

class JellyEffectDeviationProvider;
class Transform;

class JellyEffectBones : public Behaviour {
    WG_COMPONENT(JellyEffectBones)

    struct JellyBone {
        ObjectRef transform;      // the bone's object
        float maxPosition = 0.0f; // local offset at full deviation
        float maxRotation = 0.0f; // tilt at full deviation, degrees
    };

    // Set in the editor (the template); an instantiated copy points at its own provider and bones.
    float effectLerp = 0.0f;
    JellyEffectDeviationProvider* jellyEffectDeviationProvider = nullptr;
    std::vector<JellyBone> bones;

    JellyEffectBones() = default;
    JellyEffectBones(const JellyEffectBones& other);

    // Puts every bone `lerp` (clamped to [0, 1]) of the way to the pose of the current deviation.
    void UpdateBones(float lerp);

    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnReset();

    // The provider's object, to tell whether it is still there to unsubscribe from.
    ObjectRef _subscribedTo;
    // Bones that reached the pose of an unchanged deviation are left alone until it changes: a
    // board at rest then costs nothing here.
    bool _settled = false;
    glm::vec2 _settledDeviation{0.0f};
    glm::quat _settledRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace wg
