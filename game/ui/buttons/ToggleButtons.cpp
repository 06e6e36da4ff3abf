/*
 * Flips a toggle's state on click and draws it, tweened or at once. A click runs through
 * AnimateIsOn to Animate, SetIsOn through AnimateForceIsOn to Force. Both aim at the same colours,
 * positions and icons, so the two paths end in the same look.
 */
#include "game/ui/buttons/ToggleButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace wg {

namespace {
void SetIcon(Base& base, const std::string& sprite) {
    if (ui::Image* image = base.gameObject().GetComponent<ui::Image>()) image->spriteName = sprite;
}
// Each tween in its own sequence on the object it moves, so one toggle's tap restarts them all.
void TweenColor(Base& base, glm::vec4 color) {
    base.KillSequences();
    base.Sequence({base.Color(color, ColorToggleButton::AnimationTime).SetEase(ColorToggleButton::AnimationEase)});
}
} // namespace

void IBaseToggleButton::Awake() {
    if (ui::Image* own = gameObject().GetComponent<ui::Image>()) own->raycastTarget = true;
}

void IBaseToggleButton::SetIsOn(bool on) {
    isOn = on;
    AnimateForceIsOn(on);
}

void IBaseToggleButton::OnPointerClick(const ui::PointerEventData&) {
    isOn = !isOn;
    AnimateIsOn(isOn);
    // Raised last, so a handler that reads IsOn() already gets the new value.
    toggleEvent.Invoke(isOn);
}

void ColorToggleButton::Animate(bool on) {
    if (kob) {
        TweenColor(*kob, on ? kobToogleOnColor : kobToogleOffColor);
        // Has to follow TweenColor, which kills every sequence on kob: started first, the slide
        // would be killed at once.
        kob->Sequence({kob->MoveAnchored(on ? kobToogleOnPosition : kobToogleOffPosition, AnimationTime)
                           .SetEase(AnimationEase)});
    }
    if (holder) TweenColor(*holder, on ? holderToogleOnColor : holderToogleOffColor);
    for (const ToggleGraphics& g : graphics) {
        if (!g.graphics) continue;
        SetIcon(*g.graphics, on ? g.turnOnIcon : g.turnOffIcon);
        TweenColor(*g.graphics, on ? g.turnOnColor : g.turnOffColor);
    }
}

void ColorToggleButton::Force(bool on) {
    if (kob) {
        // A tween left over from a click would go on writing its own values over the ones set
        // here.
        kob->KillSequences();
        kob->SetColor(on ? kobToogleOnColor : kobToogleOffColor);
        kob->SetAnchoredPosition(on ? kobToogleOnPosition : kobToogleOffPosition);
    }
    if (holder) {
        holder->KillSequences();
        holder->SetColor(on ? holderToogleOnColor : holderToogleOffColor);
    }
    for (const ToggleGraphics& g : graphics) {
        if (!g.graphics) continue;
        SetIcon(*g.graphics, on ? g.turnOnIcon : g.turnOffIcon);
        g.graphics->KillSequences();
        g.graphics->SetColor(on ? g.turnOnColor : g.turnOffColor);
    }
}

} // namespace wg
