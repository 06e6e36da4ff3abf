/*
 * Answers each query by walking from an object up through its parents and folding the groups it
 * meets into one result. The result starts at 1 or true, so an object with no group gets full
 * alpha and both flags set.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace wg::ui {
namespace {

// Walks the groups from `object` upwards until one that ignores its parents.
template <class Fn>
void ForEachEffectiveGroup(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || group->IsDestroyRequested() || !group->IsActiveAndEnabled()) continue;
            fn(*group);
            // Acted on only after the whole object is done, so other groups on the same object
            // still count: two with alpha 0.5 give 0.25.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1.0f;
    ForEachEffectiveGroup(object, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachEffectiveGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool on = true;
    ForEachEffectiveGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

} // namespace wg::ui
