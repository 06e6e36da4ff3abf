#pragma once
// The settings gear shown from each reset until the level ends, with its fold-out strip of
// switches. A tap on the gear unfolds it and opens the settings pop-up; closing the pop-up folds
// it again (and a second tap on an unfolded gear folds it). Folded at every show.
//
//   Unfold: strip to holderUnfoldHeight, gear to 180 degrees, switch i pops in after FoldTime / n * i
//   Fold:   strip to holderFoldHeight, gear to 0, switch i shrinks after FoldTime / n * (n - 1 - i)
// Both take FoldTime in all; a strip without switches only moves the strip and the gear.
#include <vector>

#include "game/ui/CanvasElement.h"

namespace wg {

class BaseButton;

class Settings : public CanvasElement {
    WG_COMPONENT(Settings)

public:
    static constexpr float FoldTime = 0.15f;

    Settings() = default;
    Settings(const Settings& other)
        : CanvasElement(other), settingsButton(other.settingsButton), holder(other.holder),
          holderFoldHeight(other.holderFoldHeight), holderUnfoldHeight(other.holderUnfoldHeight),
          buttons(other.buttons), gearButton(other.gearButton), opensPopUp(other.opensPopUp) {}

    Base* settingsButton = nullptr; // the gear picture, rotated while unfolded
    Base* holder = nullptr;         // the strip behind the switches
    float holderFoldHeight = 0.0f;
    float holderUnfoldHeight = 0.0f;
    std::vector<Base*> buttons; // from the gear outwards
    BaseButton* gearButton = nullptr; // its click runs Click_OpenSettings
    bool opensPopUp = true;
    bool isFolded = true;

    void Subscribe() override;
    void Unsubscribe() override;

    void Click_OpenSettings();
    void OnSettingsPopUpHidden();
    void Fold();
    void Unfold();

protected:
    void Awake() override;
    void OnStartShowing() override;

private:
    enum class Motion { Unfold, Fold };
    void Animate(Motion motion);
};

} // namespace wg
