#pragma once
// Buttons whose press shows as a colour change of the target (ButtonColor), with an optional
// active / inactive look that leaves the button clickable (InactiveButtonColor).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"
#include "game/ui/buttons/BaseButton.h"

namespace wg {

class ButtonColor : public BaseButton {
    WG_COMPONENT(ButtonColor)

public:
    static constexpr std::string_view PressSequenceID = "press";

    ButtonColor() = default;
    ButtonColor(const ButtonColor& other) = default;

    glm::vec4 pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};

    void AnimatePress() override;
    void AnimateUnpress() override;
    void ResetButton() override;

protected:
    // The target's colour when the button is created.
    void Awake() override;
    glm::vec4 normalColor{1.0f};

private:
    void TweenTargetColor(glm::vec4 color);
};

class InactiveButtonColor : public ButtonColor {
    WG_COMPONENT(InactiveButtonColor)

public:
    struct StateDependableGraphic {
        Base* graphic = nullptr;
        glm::vec4 activeColor{1.0f};
        glm::vec4 inactiveColor{1.0f};
    };
    struct StateDependableImageGraphic {
        Base* image = nullptr;
        std::string activeSprite;
        std::string inactiveSprite;
    };
    struct StateDependableObject {
        GameObject* activeObject = nullptr;
        GameObject* inactiveObject = nullptr;
    };

    InactiveButtonColor() = default;
    InactiveButtonColor(const InactiveButtonColor& other) = default;

    bool isButtonActivated = true;
    std::vector<StateDependableGraphic> colorGraphics;
    std::vector<StateDependableImageGraphic> imageGraphics;
    std::vector<StateDependableObject> activeInactiveObjects;

    bool IsButtonActivated() const { return isButtonActivated; }
    // Only the look changes: the button stays clickable in both states.
    void SetIsButtonActivated(bool isActivated);
    void ResetButton() override;
};

} // namespace wg
