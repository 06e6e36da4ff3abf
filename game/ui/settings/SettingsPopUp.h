#pragma once
// The modal settings window: a dimmed background that takes every touch (nothing reaches the
// board while it is open) and the window with the switches and a close button. Opens on
// RequestSettingsPopUp, closes on its button or at the next reset; tells the coins counter when
// it starts showing and hiding.
#include "game/ui/CanvasElement.h"

namespace wg {

class BaseButton;

class SettingsPopUp : public CanvasElement {
    WG_COMPONENT(SettingsPopUp)

public:
    SettingsPopUp() = default;
    SettingsPopUp(const SettingsPopUp& other)
        : CanvasElement(other), background(other.background), holder(other.holder),
          closeButton(other.closeButton) {}

    Base* background = nullptr; // the dimming layer
    Base* holder = nullptr;     // the window
    BaseButton* closeButton = nullptr;
    float backgroundFade = 0.0f; // the background's designed opacity, read when created

    void Subscribe() override;
    void Unsubscribe() override;

    void Click_Close();
    void AnimateBackground();
    void AnimatePopUp();

protected:
    void Awake() override;
    void OnStartShowing() override;
    void OnStartHiding() override;
};

} // namespace wg
