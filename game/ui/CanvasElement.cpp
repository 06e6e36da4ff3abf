#include "game/ui/CanvasElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/ui/CanvasManager.h"

namespace wg {

bool CanvasElement::IsShown() const { return gameObject().ActiveSelf(); }

// Steps shared by Show and InstantShow; false when the show stops early.
bool CanvasElement::BeginShow() {
    // A hiding element turns round: its hide is dropped and it shows again from where it is, so a
    // show asked for during a hide animation is never lost.
    const bool hiding = IsShown() && !hideRoutine.IsNull();
    if (IsShown() && !hiding) return false;
    StopShowRoutine();
    StopHideRoutine();
    if (!hiding) Activate();
    OnStartShowing();
    // The hook may have hidden the element again, or started hiding it.
    return IsShown() && hideRoutine.IsNull();
}

bool CanvasElement::BeginHide() {
    if (!IsShown()) return false;
    StopShowRoutine();
    StopHideRoutine();
    OnStartHiding();
    return IsShown() && showRoutine.IsNull();
}

void CanvasElement::FinishShow() {
    showRoutine = {};
    OnFinishShowing();
}

void CanvasElement::FinishHide() {
    hideRoutine = {};
    OnFinishHiding();
    Deactivate();
}

void CanvasElement::Show() {
    if (!BeginShow()) return;
    // A negative delay finishes inside DelayAction: then there is nothing left to hold.
    const RoutineHandle pending = DelayAction(showTime, [this] { FinishShow(); }, TimeClock::Unscaled);
    if (gameObject().GetWorld().Routines().IsRunning(pending)) showRoutine = pending;
}

void CanvasElement::InstantShow() {
    if (!BeginShow()) return;
    OnFinishShowing();
}

void CanvasElement::Hide() {
    if (!BeginHide()) return;
    const RoutineHandle pending = DelayAction(hideTime, [this] { FinishHide(); }, TimeClock::Unscaled);
    if (gameObject().GetWorld().Routines().IsRunning(pending)) hideRoutine = pending;
}

void CanvasElement::InstantHide() {
    if (!BeginHide()) return;
    OnFinishHiding();
    Deactivate();
}

void CanvasElement::StopShowRoutine() {
    if (showRoutine.IsNull()) return;
    StopRoutine(showRoutine);
    showRoutine = {};
}

void CanvasElement::StopHideRoutine() {
    if (hideRoutine.IsNull()) return;
    StopRoutine(hideRoutine);
    hideRoutine = {};
}

CanvasManager* CanvasElement::GetCanvasManager() const {
    if (!_canvasManager || !_canvasManagerObject.IsAlive() || _canvasManager->IsDestroyRequested()) return nullptr;
    return _canvasManager;
}

Camera* CanvasElement::SceneCamera() {
    if (_cachedCamera && _cachedCameraObject.IsAlive() && !_cachedCamera->IsDestroyRequested()) return _cachedCamera;
    _cachedCamera = nullptr;
    if (GameObject* tagged = gameObject().GetWorld().FindWithTag(Camera::kMainCameraTag))
        _cachedCamera = tagged->GetComponent<Camera>();
    _cachedCameraObject = _cachedCamera ? _cachedCamera->GetObjectRef() : ObjectRef{};
    return _cachedCamera;
}

glm::vec3 CanvasElement::GetRectWorldSpacePositionFromWorldSpacePoint(glm::vec3 position) {
    CanvasManager* manager = GetCanvasManager();
    Camera* camera = SceneCamera();
    if (!manager || !camera) {
        Log::Error(TextFormat::Concat(gameObject().Name(), ": cannot place a world point on the canvas without ",
                                      (manager ? "a camera tagged \"MainCamera\"" : "a CanvasManager above it")));
        return glm::vec3(0.0f);
    }
    return manager->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, position);
}

void CanvasElement::SubscribeOnce() {
    if (_subscribed) return;
    _subscribed = true;
    Subscribe();
}

void CanvasElement::UnsubscribeIfSubscribed() {
    if (!_subscribed) return;
    _subscribed = false;
    Unsubscribe();
}

void CanvasElement::Awake() {
    Base::Awake();
    _canvasManager = gameObject().GetComponentInParent<CanvasManager>(true);
    _canvasManagerObject = _canvasManager ? _canvasManager->GetObjectRef() : ObjectRef{};
}

void CanvasElement::OnDestroy() {
    // An element destroyed without its canvas must not leave handlers on the catalogs.
    UnsubscribeIfSubscribed();
    Base::OnDestroy();
}

} // namespace wg
