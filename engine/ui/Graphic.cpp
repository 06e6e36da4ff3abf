/*
 * Answers alpha and hit queries from the object's rectangle and canvas groups, fetched on each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace wg::ui {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(gameObject()); }

float Graphic::EffectiveAlpha() const { return color.w * CanvasGroup::GroupAlpha(gameObject()); }

// Alpha is not consulted, so a graphic faded to 0 can still be hit.
bool Graphic::HitsScreenPoint(glm::vec2 screenPoint) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    const RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

} // namespace wg::ui
