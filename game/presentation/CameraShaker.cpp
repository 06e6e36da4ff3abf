/*
 * Runs a position shake on the rig as a sequence, with the reset shared by a new shake and level
 * set-up. Resetting before each shake keeps the displacement of an interrupted one from becoming
 * the next one's centre.
 */
#include "game/presentation/CameraShaker.h"

#include "game/flow/GameEvents.h"

namespace wg {

void CameraShaker::Awake() {
    Base::Awake();
    GameEvents::AfterGenerationReset.Subscribe<&CameraShaker::ResetToRest>(this);
}

void CameraShaker::OnDestroy() {
    GameEvents::AfterGenerationReset.Unsubscribe<&CameraShaker::ResetToRest>(this);
    Base::OnDestroy();
}

void CameraShaker::Shake(const ShakeSettings& settings) {
    ResetToRest();
    Sequence({ShakePosition(settings)}).SetId(kShakeId);
}

void CameraShaker::ResetToRest() {
    KillSequences(tween::KillMode::Stop);
    SetLocalPosition(glm::vec3(0.0f));
}

} // namespace wg
