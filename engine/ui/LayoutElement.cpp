/*
 * Resolves an object's preferred size on one axis in a single pass over its components, axis 0
 * being width and 1 height. Both static queries share that pass.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace wg::ui {
namespace {

float PreferredOf(const GameObject& object, int axis, bool* found) {
    if (found) *found = false;
    // Starting at -1 separates no answer from a preferred size of 0, which still beats the
    // rectangle.
    float best = -1.0f;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyRequested()) continue;
        if (auto* explicitSize = dynamic_cast<const LayoutElement*>(c.get())) {
            const float v = axis == 0 ? explicitSize->preferredWidth : explicitSize->preferredHeight;
            if (explicitSize->IsActiveAndEnabled() && v >= 0.0f) {
                if (found) *found = true;
                // Returning at once makes an override win in any component order: 80 here beats a
                // text's 120 already in best.
                return v;
            }
            // Skips the ILayoutElement branch, where an unset axis would read as 0 and hide the
            // rectangle's size.
            continue;
        }
        if (auto* element = dynamic_cast<const ILayoutElement*>(c.get())) {
            if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->IsActiveAndEnabled()) continue;
            best = std::max(best, axis == 0 ? element->PreferredWidth() : element->PreferredHeight());
        }
    }
    if (best >= 0.0f) {
        if (found) *found = true;
        return best;
    }
    if (const RectTransform* rt = RectTransform::Of(object)) {
        if (found) *found = true;
        return rt->Size()[axis];
    }
    return 0.0f;
}

} // namespace

float LayoutElement::PreferredWidth() const { return preferredWidth >= 0.0f ? preferredWidth : 0.0f; }
float LayoutElement::PreferredHeight() const { return preferredHeight >= 0.0f ? preferredHeight : 0.0f; }

float LayoutElement::PreferredWidthOf(const GameObject& object, bool* found) { return PreferredOf(object, 0, found); }
float LayoutElement::PreferredHeightOf(const GameObject& object, bool* found) { return PreferredOf(object, 1, found); }

} // namespace wg::ui
