/*
 * Splits a toggle into a base that keeps the state and handles the click, and a derived class that
 * only draws. The base reaches the drawing through two pure hooks, one for a state set from code
 * and one for a click. ColorToggleButton turns both into a call of Force or Animate with the state
 * as a bool.
 */
#pragma once
// Toggles that keep their own on/off state and report changes (IBaseToggleButton), and the
// knob-and-track switch built on it (ColorToggleButton).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/Multicast.h"
#include "game/ui/Base.h"

namespace wg {

class IBaseToggleButton : public Base, public ui::IPointerClickHandler {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    Multicast<bool> toggleEvent;

    bool IsOn() const { return isOn; }
    // Shows the state at once; raises nothing.
    void SetIsOn(bool on);
    // Flips, animates to the new state and raises toggleEvent with it.
    void OnPointerClick(const ui::PointerEventData& eventData) override;

    virtual void AnimateForceIsOn(bool on) = 0;
    virtual void AnimateIsOn(bool on) = 0;

protected:
    IBaseToggleButton() = default;
    // toggleEvent is left out on purpose of the copy: a cloned toggle keeps the on/off state but
    // not the source's subscribers.
    IBaseToggleButton(const IBaseToggleButton& other) : Base(other), isOn(other.isOn) {}
    void Awake() override;

    bool isOn = false;
};

class ColorToggleButton : public IBaseToggleButton {
    WG_COMPONENT(ColorToggleButton)

public:
    static constexpr float AnimationTime = 0.125f;
    static constexpr tween::Ease AnimationEase = tween::Ease::InSine;

    // An extra graphic that follows the state. On a click its colour tweens while its icon swaps
    // at once. The icon name is assigned whenever the object has an Image, so a graphic that
    // changes only its colour still needs both names filled in.
    struct ToggleGraphics {
        Base* graphics = nullptr;
        glm::vec4 turnOffColor{1.0f};
        glm::vec4 turnOnColor{0.3843137f, 0.8392157f, 0.254902f, 1.0f};
        std::string turnOffIcon;
        std::string turnOnIcon;
    };

    ColorToggleButton() = default;
    ColorToggleButton(const ColorToggleButton& other) = default;

    Base* kob = nullptr;
    glm::vec4 kobToogleOffColor{0.3019608f, 0.3058824f, 0.3372549f, 1.0f};
    glm::vec4 kobToogleOnColor{1.0f};
    glm::vec2 kobToogleOffPosition{0.0f};
    glm::vec2 kobToogleOnPosition{0.0f};
    Base* holder = nullptr;
    glm::vec4 holderToogleOffColor{1.0f};
    glm::vec4 holderToogleOnColor{0.3843137f, 0.8392157f, 0.254902f, 1.0f};
    std::vector<ToggleGraphics> graphics;

    void AnimateForceIsOn(bool on) override { on ? AnimateToogleOnForce() : AnimateToogleOffForce(); }
    void AnimateIsOn(bool on) override { on ? AnimateToogleOn() : AnimateToogleOff(); }
    void AnimateToogleOn() { Animate(true); }
    void AnimateToogleOff() { Animate(false); }
    void AnimateToogleOnForce() { Force(true); }
    void AnimateToogleOffForce() { Force(false); }

private:
    void Animate(bool on);
    void Force(bool on);
};

} // namespace wg
