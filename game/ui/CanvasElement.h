#pragma once
// Base of every screen, panel and overlay under the UI canvas. An element is hidden (its object
// inactive) or present (active), and changes only through Show, Hide, InstantShow and InstantHide,
// which run the hooks below with the element's own delay between the start and the end of each
// transition, on unscaled time:
//
//   Show:        activate, OnStartShowing, (showTime later) OnFinishShowing
//   Hide:        OnStartHiding, (hideTime later) OnFinishHiding, deactivate
//   InstantShow / InstantHide: the same with no wait.
//
// Show and InstantShow do nothing while the element is showing or shown; on a hiding element they
// drop the hide and show it again (OnStartShowing runs, the object stays active). Hide and
// InstantHide do nothing while it is hidden. A transition drops whatever end was pending.
// The delays count like a delayed call: a delay of 0 ends on the next frame, never inside the call.
//
// Screens wire themselves to the game's events in Subscribe, which the canvas manager calls once
// per element when the scene starts (the element active during the call, hidden after it), and
// remove exactly those subscriptions in Unsubscribe. Show and friends take no arguments, so they
// subscribe directly: GameEvents::GameSucceed.Subscribe<&CanvasElement::Show>(this).
#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/ui/Base.h"

namespace wg {

class Camera;
class CanvasManager;

class CanvasElement : public Base {
public:
    // Concrete elements put WG_COMPONENT(Type) at their top.
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    // Seconds of unscaled time from the start of a show (hide) to its end; set per element.
    float showTime = 0.0f;
    float hideTime = 0.0f;

    // The element's own active flag, whatever its parents'.
    bool IsShown() const;
    void Show();
    void InstantShow();
    void Hide();
    void InstantHide();
    void StopShowRoutine();
    void StopHideRoutine();

    // Where on the canvas a world point is seen through the scene camera (tagged "MainCamera").
    // Logs an error and returns the origin when there is no canvas manager above or no camera.
    glm::vec3 GetRectWorldSpacePositionFromWorldSpacePoint(glm::vec3 position);

    CanvasManager* GetCanvasManager() const;

    // Subscribe with the canvas manager's bookkeeping: each runs at most once in a row, and a
    // subscribed element that is destroyed on its own unsubscribes itself.
    void SubscribeOnce();
    void UnsubscribeIfSubscribed();
    bool IsSubscribed() const { return _subscribed; }

    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

protected:
    CanvasElement() = default;
    // A copy has nothing pending and is not subscribed.
    CanvasElement(const CanvasElement& other)
        : Base(other), showTime(other.showTime), hideTime(other.hideTime) {}

    // Finds the canvas manager among this object and its ancestors. Overrides call this first.
    void Awake() override;
    void OnDestroy() override;

    virtual void OnStartShowing() {}
    virtual void OnFinishShowing() {}
    virtual void OnStartHiding() {}
    virtual void OnFinishHiding() {}

    RoutineHandle showRoutine;
    RoutineHandle hideRoutine;

private:
    bool BeginShow();
    bool BeginHide();
    void FinishShow();
    void FinishHide();
    Camera* SceneCamera();

    CanvasManager* _canvasManager = nullptr;
    ObjectRef _canvasManagerObject;
    Camera* _cachedCamera = nullptr;
    ObjectRef _cachedCameraObject;
    bool _subscribed = false;
};

} // namespace wg
