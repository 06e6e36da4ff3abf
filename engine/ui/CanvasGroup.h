#pragma once
// Settings shared by a whole subtree of the interface: an opacity multiplier for every graphic
// below, whether the subtree takes pointer hits, and whether its controls accept input. Groups
// nest by multiplying alpha and and-ing the flags, unless a group ignores those above it.
#include "engine/core/Behaviour.h"

namespace wg {
class GameObject;
}

namespace wg::ui {

class CanvasGroup : public Behaviour {
    WG_COMPONENT(CanvasGroup)

    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha = 1.0f;
    // False lets pointer hits pass through every graphic below to whatever lies underneath.
    bool blocksRaycasts = true;
    // Read by controls (buttons, toggles); pointer hits are not affected.
    bool interactable = true;
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group on `object` and above it.
    static float GroupAlpha(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
};

} // namespace wg::ui
