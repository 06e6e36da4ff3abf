/*
 * Gathers the screen elements below the canvas root, has each subscribe to the game's events, and
 * later maps world points onto the canvas. Awake fills the element list and caches the canvas and
 * its rect, so lookups and projections give useful results only after it has run. OnDestroy walks
 * the same list to undo the subscriptions.
 */
#include "game/ui/CanvasManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasElement.h"

namespace wg {

ui::Canvas* CanvasManager::Canvas() const { return _canvas; }

ui::RectTransform* CanvasManager::CanvasRectTransform() const { return _rectTransform; }

std::vector<CanvasElement*> CanvasManager::CanvasElements() const {
    std::vector<CanvasElement*> out;
    for (const Element& e : _canvasElements)
        if (e.object.IsAlive() && !e.element->IsDestroyRequested()) out.push_back(e.element);
    return out;
}

void CanvasManager::Awake() {
    Base::Awake();
    _canvas = gameObject().GetComponent<ui::Canvas>();
    _rectTransform = ui::RectTransform::Of(gameObject());
    if (!_canvas)
        Log::Error(TextFormat::Concat(gameObject().Name(), ": CanvasManager needs a Canvas on the same object"));

    _canvasElements.clear();
    std::vector<CanvasElement*> found;
    for (Transform* child : transform().Children()) child->gameObject().GetComponentsInChildren(found, true);
    // The raw pointer cannot tell that its element is gone, so the object reference is kept beside
    // it and tested before the pointer is used.
    for (CanvasElement* element : found) _canvasElements.push_back({element, element->GetObjectRef()});

    for (const Element& e : _canvasElements) {
        if (!e.object.IsAlive()) continue; // an earlier element's Subscribe destroyed it
        GameObject& object = e.element->gameObject();
        // Off first: an element active in the scene as designed has not woken yet while its
        // canvas wakes, and it must be awake when it subscribes.
        object.SetActive(false);
        object.SetActive(true);
        e.element->SubscribeOnce();
        // Switches the object off directly rather than through InstantHide, so the hiding hooks do
        // not run here.
        object.SetActive(false);
    }
}

void CanvasManager::OnDestroy() {
    for (CanvasElement* element : CanvasElements()) element->UnsubscribeIfSubscribed();
    _canvasElements.clear();
    Base::OnDestroy();
}

glm::vec3 CanvasManager::GetRectWorldSpacePositionFromWorldSpacePoint(const Camera& camera, glm::vec3 point) const {
    const glm::vec3 p = FixWorldSpacePositionOnCameraPlane(point, camera);
    const glm::vec3 v = camera.WorldToViewportPoint(p);
    // Without a rect the canvas size stands in; with neither, the size is zero and every point
    // maps to the origin.
    const glm::vec2 size = _rectTransform ? _rectTransform->SizeDelta() : (_canvas ? _canvas->Size() : glm::vec2(0.0f));
    const glm::vec3 scale = transform().LocalScale();
    // Viewport (0.5, 0.25) on a 1000 by 2000 canvas at scale 1 gives (500, 500, 0).
    return {v.x * size.x * scale.x, v.y * size.y * scale.y, 0.0f};
}

glm::vec3 CanvasManager::FixWorldSpacePositionOnCameraPlane(glm::vec3 position, const Camera& camera) {
    const glm::vec3 c = camera.transform().Position();
    const glm::vec3 f = camera.transform().Forward();
    const glm::vec3 d = position - c;
    const float length = glm::length(d);
    const glm::vec3 n = length > 0.00001f ? d / length : glm::vec3(0.0f);
    if (glm::dot(f, n) > 0.0f) return position;
    // With the camera at the origin looking along (0, 0, 1), the point (2, 0, -10) becomes (2, 0,
    // 0.1): the sideways offset stays and only the depth changes.
    return camera.transform().Position() + d - f * glm::dot(f, d) * 1.01f;
}

} // namespace wg
