/*
 * Switches a toggle on a click and brings its look in line with the state that IsToogleOn reports.
 * A click animates the change, while enabling the object applies the look at once; Animate and
 * Force aim at the same colours and positions for these two cases.
 */
#include "game/ui/buttons/BaseToogleButton_Deprecated.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace wg {

ui::Image* BaseToogleButton_Deprecated::image() const { return gameObject().GetComponent<ui::Image>(); }

void BaseToogleButton_Deprecated::Awake() {
    if (ui::Image* own = image()) own->raycastTarget = true;
}

void BaseToogleButton_Deprecated::OnEnable() { IsToogleOn() ? AnimateToogleOnForce() : AnimateToogleOffForce(); }

void BaseToogleButton_Deprecated::OnPointerClick(const ui::PointerEventData&) {
    // Runs before the state is read, so the animation chosen below follows the new state.
    OnToogle();
    IsToogleOn() ? AnimateToogleOn() : AnimateToogleOff();
}

void ImageToogleButton_Deprecated::SetSprite(const std::string& sprite) {
    // Without a separate picture the sprite goes to the image on the button's own object.
    Base* shown = picture ? picture : this;
    if (ui::Image* img = shown->gameObject().GetComponent<ui::Image>()) img->spriteName = sprite;
}

void SimpleToogleButton_Deprecated::Animate(bool on) {
    if (kob) {
        kob->KillSequences();
        // Colour and movement are separate sequences so that they run together; as parts of one
        // they would play in turn.
        kob->Sequence({kob->Color(on ? kobToogleOnColor : kobToogleOffColor, AnimationTime).SetEase(AnimationEase)});
        kob->Sequence({kob->MoveAnchored(on ? kobToogleOnPosition : kobToogleOffPosition, AnimationTime)
                           .SetEase(AnimationEase)});
    }
    if (holder) {
        holder->KillSequences();
        holder->Sequence(
            {holder->Color(on ? holderToogleOnColor : holderToogleOffColor, AnimationTime).SetEase(AnimationEase)});
    }
}

void SimpleToogleButton_Deprecated::Force(bool on) {
    if (kob) {
        // A tween still running would overwrite the values set below.
        kob->KillSequences();
        kob->SetColor(on ? kobToogleOnColor : kobToogleOffColor);
        kob->SetAnchoredPosition(on ? kobToogleOnPosition : kobToogleOffPosition);
    }
    if (holder) {
        holder->KillSequences();
        holder->SetColor(on ? holderToogleOnColor : holderToogleOffColor);
    }
}

} // namespace wg
