/*
 * Tints the button's target on press and back to the colour it had at Awake. Both directions run
 * under one sequence id, so a release replaces a press still in progress. The inactive variant
 * adds a two-state look for further graphics, sprites and objects.
 */
#include "game/ui/buttons/ButtonColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace wg {

void ButtonColor::Awake() {
    BaseButton::Awake();
    if (target) normalColor = target->GetColor();
}

void ButtonColor::TweenTargetColor(glm::vec4 color) {
    KillSequence(PressSequenceID);
    if (!target) return;
    Sequence({target->Color(color, 0.2f)}).SetId(PressSequenceID);
}

void ButtonColor::AnimatePress() { TweenTargetColor(pressedColor); }
void ButtonColor::AnimateUnpress() { TweenTargetColor(normalColor); }

void ButtonColor::ResetButton() {
    if (!target) return;
    target->SetScale(1.0f);
    target->SetColor(normalColor);
}

void InactiveButtonColor::ResetButton() {
    ButtonColor::ResetButton();
    // Applied after the base reset, which paints the target in normalColor: a target that is also
    // listed in colorGraphics would otherwise lose its inactive colour.
    SetIsButtonActivated(isButtonActivated);
}

void InactiveButtonColor::SetIsButtonActivated(bool isActivated) {
    isButtonActivated = isActivated;
    for (const StateDependableGraphic& g : colorGraphics)
        if (g.graphic) g.graphic->SetColor(isActivated ? g.activeColor : g.inactiveColor);
    for (const StateDependableImageGraphic& g : imageGraphics)
        if (ui::Image* picture = g.image ? g.image->gameObject().GetComponent<ui::Image>() : nullptr)
            picture->spriteName = isActivated ? g.activeSprite : g.inactiveSprite;
    for (const StateDependableObject& o : activeInactiveObjects) {
        if (o.activeObject) o.activeObject->SetActive(isActivated);
        if (o.inactiveObject) o.inactiveObject->SetActive(!isActivated);
    }
}

} // namespace wg
