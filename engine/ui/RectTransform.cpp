/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and into the local x and
 * y of the object's transform. Sizes and reference points are not cached: a query walks up the
 * parents until it meets a root canvas or a parent without a rectangle. Setters for anchors, pivot
 * and size first take in a direct move of the transform, then change the field, then lay out this
 * object and the rectangles below. A root canvas is the exception, as its size and placement come
 * from the canvas.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace wg::ui {
namespace {

Canvas* RootCanvasOn(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

} // namespace

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

glm::vec2 RectTransform::SizeDelta() const {
    if (const Canvas* canvas = RootCanvasOn(gameObject())) return canvas->Size();
    return _sizeDelta;
}

Rect RectTransform::ParentRect() const {
    // Looks no further than the direct parent, so a rectangle under a plain object gets an empty
    // parent rectangle even with a canvas higher up.
    const Transform* parent = transform().Parent();
    if (!parent) return {};
    const GameObject& p = parent->gameObject();
    if (const RectTransform* rt = Of(p)) return rt->GetRect();
    if (const Canvas* canvas = RootCanvasOn(p)) {
        const glm::vec2 size = canvas->Size();
        return {-0.5f * size, size};
    }
    return {};
}

glm::vec2 RectTransform::Size() const {
    if (const Canvas* canvas = RootCanvasOn(gameObject())) return canvas->Size();
    // With a parent 800 wide, anchors at 0 and 1 and a size delta of -20, the width is 780; with
    // equal anchors the parent's size drops out.
    return ParentRect().size * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::GetRect() const {
    const glm::vec2 size = Size();
    const glm::vec2 pivot = RootCanvasOn(gameObject()) ? glm::vec2(0.5f) : _pivot;
    return {-pivot * size, size};
}

glm::vec2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    const glm::vec2 anchor = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return parent.min + anchor * parent.size;
}

bool RectTransform::TransformMovedSinceApplied() const {
    // The comparison is exact, so it relies on the transform returning the very floats last
    // written; z is left out because the layout only carries it over.
    const glm::vec3 local = transform().LocalPosition();
    // Until the rectangle first places its object, its own (default) data wins.
    return _applied && (local.x != _appliedLocal.x || local.y != _appliedLocal.y);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    if (RootCanvasOn(gameObject())) return _anchoredPosition;
    if (!TransformMovedSinceApplied()) return _anchoredPosition;
    const glm::vec3 local = transform().LocalPosition();
    return glm::vec2(local.x, local.y) - AnchorReference();
}

void RectTransform::Adopt() {
    if (!TransformMovedSinceApplied()) return;
    // Must run while the old anchors and pivot are still set, because the position is measured
    // from the reference point they give.
    _anchoredPosition = AnchoredPosition();
    const glm::vec3 local = transform().LocalPosition();
    // Marks the move as taken in. Otherwise the Adopt inside ApplySelf would measure it again from
    // the new anchors and undo the setter's change.
    _appliedLocal = {local.x, local.y};
}

void RectTransform::ApplySelf() {
    if (Canvas* canvas = RootCanvasOn(gameObject())) {
        canvas->PlaceRoot();
        return;
    }
    Adopt();
    const glm::vec2 xy = AnchorReference() + _anchoredPosition;
    const glm::vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({xy.x, xy.y, local.z});
    _appliedLocal = xy;
    _applied = true;
}

namespace {

// A plain object between rectangles does not stop the layout of those below it.
void ApplyBelow(const Transform& parent) {
    for (Transform* child : parent.Children()) {
        // A rectangle lays out its own subtree, so the recursion here continues only under plain
        // objects.
        if (RectTransform* rt = RectTransform::Of(child->gameObject()))
            rt->ApplyLayout();
        else
            ApplyBelow(*child);
    }
}

} // namespace

void RectTransform::ApplyLayout() {
    ApplySelf();
    ApplyBelow(transform());
}

void RectTransform::OnCloned(const CloneMap&) { ApplySelf(); }

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    Adopt();
    _anchorMin = anchor;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    Adopt();
    _anchorMax = anchor;
    ApplyLayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Adopt();
    _anchorMin = min;
    _anchorMax = max;
    ApplyLayout();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    Adopt();
    _pivot = pivot;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    Adopt();
    _sizeDelta = sizeDelta;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // Needs no Adopt, since the new value replaces whatever a direct move would have given.
    _anchoredPosition = position;
    // Only this object moves; the children's local positions do not depend on it.
    if (RootCanvasOn(gameObject())) return;
    const glm::vec2 xy = AnchorReference() + _anchoredPosition;
    const glm::vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({xy.x, xy.y, local.z});
    _appliedLocal = xy;
    _applied = true;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    glm::vec2 delta = _sizeDelta;
    // Size() solved for the delta: for 300 in a parent 800 wide with anchors 0.25 and 0.75, 300 -
    // 400 gives -100.
    delta[i] = size - ParentRect().size[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    // Comes before the reads below, because a changed screen can lay the whole tree out again.
    if (Canvas* root = Canvas::RootOf(gameObject())) root->RefreshIfScreenChanged();
    const Rect r = GetRect();
    const glm::vec2 max = r.Max();
    const Transform& t = transform();
    return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, max.y, 0.0f}),
            t.TransformPoint({max.x, max.y, 0.0f}), t.TransformPoint({max.x, r.min.y, 0.0f})};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo, hi - lo};
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    if (Canvas* root = Canvas::RootOf(gameObject())) root->RefreshIfScreenChanged();
    const Transform& t = transform();
    // Cast along the view axis (+z) onto the rectangle's plane, then test in local space.
    const glm::vec3 origin = t.Position();
    const glm::vec3 normal = t.Forward();
    if (std::abs(normal.z) < 1e-6f) return false; // seen edge-on
    // Solves the plane equation for z: with normal (0, 0.6, 0.8) and a point 40 above the origin,
    // z lies 30 below origin.z.
    const float z = origin.z - (normal.x * (screenPoint.x - origin.x) + normal.y * (screenPoint.y - origin.y)) / normal.z;
    const glm::vec3 local = t.InverseTransformPoint({screenPoint.x, screenPoint.y, z});
    return GetRect().Contains({local.x, local.y});
}

} // namespace wg::ui
