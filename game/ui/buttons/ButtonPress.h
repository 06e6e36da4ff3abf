#pragma once
// A button whose target sinks to the button's centre while pressed and rises back to `offset`.
#include <glm/glm.hpp>

#include "game/ui/buttons/BaseButton.h"

namespace wg {

class ButtonPress : public BaseButton {
    WG_COMPONENT(ButtonPress)

public:
    static constexpr std::string_view PressSequenceID = "press";

    ButtonPress() = default;
    ButtonPress(const ButtonPress& other) = default;

    // The target's anchored position when not pressed.
    glm::vec2 offset{0.0f};

    void AnimatePress() override;
    void AnimateUnpress() override;
    void ResetButton() override;
};

} // namespace wg
