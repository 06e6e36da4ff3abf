/*
 * Image switches and knob switches share the free functions here, so both kinds of one setting
 * read and flip the same value. The knob classes add an icon, which each of the four toggle
 * animations sets after running the base version.
 */
#include "game/ui/settings/SettingsSwitches.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/board/ColorBlindSymbols.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/ISoundManager.h"
#include "game/flow/VibrationManager.h"

namespace wg {
namespace {

// Runs after the setting has changed, so a listener that checks the setting sees the new value. It
// also runs when there was no manager to flip.
void AfterFlip() {
    GlobalEvents::RequestRigidVibration.Call();
    GlobalEvents::RequestClickSound.Call();
}

bool SoundOn() {
    const ISoundManager* manager = ISoundManager::GetInstance();
    return manager && manager->IsEnabled();
}

void FlipSound() {
    if (ISoundManager* manager = ISoundManager::GetInstance()) manager->ToogleSound();
    AfterFlip();
}

// IsVibrationEnabled is static and could answer without an instance; testing the instance first
// makes a missing manager read as off.
bool VibrationOn() { return VibrationManager::GetInstance() && VibrationManager::IsVibrationEnabled(); }

void FlipVibration() {
    if (VibrationManager::GetInstance()) VibrationManager::ToogleVibration();
    AfterFlip();
}

} // namespace

bool SoundImageToogleButton::IsToogleOn() const { return SoundOn(); }
void SoundImageToogleButton::OnToogle() { FlipSound(); }
bool VibrationImageToogleButton::IsToogleOn() const { return VibrationOn(); }
void VibrationImageToogleButton::OnToogle() { FlipVibration(); }

void IconSimpleToogleButton::SetIcon(bool on) {
    if (!icon) return;
    // An icon object without an Image keeps its look, and the sprite is swapped by name at once,
    // even when the knob is still sliding.
    if (ui::Image* image = icon->gameObject().GetComponent<ui::Image>()) image->spriteName = on ? iconOnSprite : iconOffSprite;
}

void IconSimpleToogleButton::AnimateToogleOnForce() {
    SimpleToogleButton_Deprecated::AnimateToogleOnForce();
    SetIcon(true);
}
void IconSimpleToogleButton::AnimateToogleOffForce() {
    SimpleToogleButton_Deprecated::AnimateToogleOffForce();
    SetIcon(false);
}
void IconSimpleToogleButton::AnimateToogleOn() {
    SimpleToogleButton_Deprecated::AnimateToogleOn();
    SetIcon(true);
}
void IconSimpleToogleButton::AnimateToogleOff() {
    SimpleToogleButton_Deprecated::AnimateToogleOff();
    SetIcon(false);
}

bool SoundSimpleToogleButton::IsToogleOn() const { return SoundOn(); }
void SoundSimpleToogleButton::OnToogle() { FlipSound(); }
bool VibrationSimpleToogleButton::IsToogleOn() const { return VibrationOn(); }
void VibrationSimpleToogleButton::OnToogle() { FlipVibration(); }

bool ColorBlindSimpleToogleButton::IsToogleOn() const { return ColorBlindSymbols::IsEnabled(); }
void ColorBlindSimpleToogleButton::OnToogle() {
    // Static calls with no instance to test, unlike sound and vibration.
    ColorBlindSymbols::Toogle();
    AfterFlip();
}

} // namespace wg
