#pragma once
// The switches of the settings panel. Each reads its setting and flips it; the toggle base then
// shows what it reads back. The knob switches also swap an icon beside them (a loudspeaker with
// or without its stroke, say).
//
//   sound        "sound" through the sound manager (off when there is none)
//   vibration    "vibro" through the vibration manager (off when there is none)
//   colour-blind "cblind", the symbols on the jellies and goal icons
// Every flip asks for a rigid vibration and a click sound, in that order.
#include <string>

#include "game/ui/buttons/BaseToogleButton_Deprecated.h"

namespace wg {

class SoundImageToogleButton : public ImageToogleButton_Deprecated {
    WG_COMPONENT(SoundImageToogleButton)
public:
    SoundImageToogleButton() = default;
    SoundImageToogleButton(const SoundImageToogleButton& other) = default;
    bool IsToogleOn() const override;
    void OnToogle() override;
};

class VibrationImageToogleButton : public ImageToogleButton_Deprecated {
    WG_COMPONENT(VibrationImageToogleButton)
public:
    VibrationImageToogleButton() = default;
    VibrationImageToogleButton(const VibrationImageToogleButton& other) = default;
    bool IsToogleOn() const override;
    void OnToogle() override;
};

// A knob switch with an icon that follows its state.
class IconSimpleToogleButton : public SimpleToogleButton_Deprecated {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    Base* icon = nullptr;
    std::string iconOnSprite;
    std::string iconOffSprite;

    void AnimateToogleOnForce() override;
    void AnimateToogleOffForce() override;
    void AnimateToogleOn() override;
    void AnimateToogleOff() override;

protected:
    IconSimpleToogleButton() = default;
    IconSimpleToogleButton(const IconSimpleToogleButton& other) = default;

private:
    void SetIcon(bool on);
};

class SoundSimpleToogleButton : public IconSimpleToogleButton {
    WG_COMPONENT(SoundSimpleToogleButton)
public:
    SoundSimpleToogleButton() = default;
    SoundSimpleToogleButton(const SoundSimpleToogleButton& other) = default;
    bool IsToogleOn() const override;
    void OnToogle() override;
};

class VibrationSimpleToogleButton : public IconSimpleToogleButton {
    WG_COMPONENT(VibrationSimpleToogleButton)
public:
    VibrationSimpleToogleButton() = default;
    VibrationSimpleToogleButton(const VibrationSimpleToogleButton& other) = default;
    bool IsToogleOn() const override;
    void OnToogle() override;
};

class ColorBlindSimpleToogleButton : public IconSimpleToogleButton {
    WG_COMPONENT(ColorBlindSimpleToogleButton)
public:
    ColorBlindSimpleToogleButton() = default;
    ColorBlindSimpleToogleButton(const ColorBlindSimpleToogleButton& other) = default;
    bool IsToogleOn() const override;
    void OnToogle() override;
};

} // namespace wg
