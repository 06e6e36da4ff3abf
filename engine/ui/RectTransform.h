#pragma once
// The rectangle of a UI object: where it sits inside its parent's rectangle and how large it is.
//
// The object's Transform stays the one source of its world pose. The rectangle keeps the
// transform's local x and y at "anchor reference point + anchoredPosition", where the reference
// point is the anchors interpolated by the pivot inside the parent's rectangle. When something
// moves the transform directly (a position tween, SetParent keeping the world position), the
// anchored position is read back from it, so both views always agree. A new rectangle places its
// object from its own data (anchored at (0, 0)) on its first change or layout.
//
// Units: the local space of the object, y up; under a screen canvas the world is screen pixels
// with the origin at the lower-left corner.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace wg {
class GameObject;
}

namespace wg::ui {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
    WG_COMPONENT(RectTransform)

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    static RectTransform* Of(const GameObject& object);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 SizeDelta() const;
    glm::vec2 AnchoredPosition() const;
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Keeps the anchored position, so the rectangle moves around its pivot.
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    void SetAnchoredPosition(glm::vec2 position);

    // Size of the rectangle: the parent's size across the anchors plus sizeDelta.
    glm::vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Changes sizeDelta so that the size along `axis` becomes `size`, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetWidth(float width) { SetSizeWithCurrentAnchors(RectAxis::Horizontal, width); }
    void SetHeight(float height) { SetSizeWithCurrentAnchors(RectAxis::Vertical, height); }
    // The rectangle in the object's own local space (the pivot at the origin).
    Rect GetRect() const;
    // The rectangle of the parent in the parent's local space: the parent's rectangle, the
    // canvas's when the parent is a canvas without one, else an empty rectangle at its origin.
    Rect ParentRect() const;

    // Corners in world space, in the order lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The world corners' bounds in screen pixels (the world of a screen canvas).
    Rect ScreenRect() const;
    // Whether the screen point hits the rectangle, seen straight along the view axis; exact for
    // rotated and scaled rectangles.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Rewrites the transform's local x and y from the anchored data, then does the same for every
    // rectangle below, whose parent size may have changed. Setters call it; a canvas calls it
    // for its whole tree when the screen changes.
    void ApplyLayout();

    // A copy keeps its anchored layout inside its new parent (or, when it was placed to keep its
    // world position, the anchored position that position gives).
    void OnCloned(const CloneMap& map) override;

private:
    glm::vec2 AnchorReference() const;
    bool TransformMovedSinceApplied() const;
    // Takes a direct move of the transform into the anchored position, before the anchors or
    // the parent change what the transform's position means.
    void Adopt();
    void ApplySelf();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _sizeDelta{100.0f};
    glm::vec2 _anchoredPosition{0.0f};
    // The local x and y last written to the transform; anything else there was set from outside.
    glm::vec2 _appliedLocal{0.0f};
    bool _applied = false;
};

} // namespace wg::ui
