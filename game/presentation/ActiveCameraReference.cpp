/*
 * Holds one process-wide slot with the camera enabled last and an object reference that tells
 * whether it still lives. Enabling a component fills the slot; Camera() checks both before it
 * hands the pointer out, so callers should ask again rather than keep the result.
 */
#include "game/presentation/ActiveCameraReference.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Camera.h"

namespace wg {
namespace {

struct Registered {
    wg::Camera* camera = nullptr;
    ObjectRef object;
};

Registered& Slot() {
    static Registered slot = [] {
        // Runs once, on first use; the reset empties the slot through Slot() itself.
        StaticState::RegisterReset("ActiveCameraReference", [] { Slot() = {}; });
        return Registered{};
    }();
    return slot;
}

} // namespace

wg::Camera* ActiveCameraReference::Camera() {
    const Registered& slot = Slot();
    // Liveness is tested before the pointer is followed, because the camera may already be gone.
    if (!slot.camera || !slot.object.IsAlive() || slot.camera->IsDestroyRequested()) return nullptr;
    return slot.camera;
}

void ActiveCameraReference::OnEnable() {
    wg::Camera* camera = gameObject().GetComponent<wg::Camera>();
    if (!camera) {
        Log::Error(
            TextFormat::Concat(gameObject().Name(), ": ActiveCameraReference needs a Camera on the same object"));
        return;
    }
    Slot() = {camera, camera->GetObjectRef()};
}

} // namespace wg
