/*
 * Abstract click toggles that hold no on/off state of their own. The base leaves both the setting
 * (OnToogle, IsToogleOn) and the look (four Animate hooks) to subclasses.
 * ImageToogleButton_Deprecated fills the look hooks by choosing a sprite,
 * SimpleToogleButton_Deprecated by passing the state as a bool to Force or Animate. Both leave the
 * setting hooks pure, so a further subclass must supply them before a switch can be created.
 */
#pragma once
// The older toggles: a subclass reads and flips the underlying setting, and the switch shows what
// it reads back after the flip, never an assumed state. The sound and vibration switches use them.
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Image;
}

class BaseToogleButton_Deprecated : public Base, public ui::IPointerClickHandler {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    ui::Image* image() const;
    void OnPointerClick(const ui::PointerEventData& eventData) override;

    virtual void OnToogle() = 0;
    virtual bool IsToogleOn() const = 0;
    virtual void AnimateToogleOnForce() = 0;
    virtual void AnimateToogleOffForce() = 0;
    virtual void AnimateToogleOn() = 0;
    virtual void AnimateToogleOff() = 0;

protected:
    BaseToogleButton_Deprecated() = default;
    BaseToogleButton_Deprecated(const BaseToogleButton_Deprecated& other) = default;
    void Awake() override;
    // Shows the current state without animation.
    void OnEnable() override;
};

class ImageToogleButton_Deprecated : public BaseToogleButton_Deprecated {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    Base* picture = nullptr; // the image whose sprite shows the state
    std::string turnOnSprite;
    std::string turnOffSprite;

    // A sprite has no in-between look, so the forced and the animated hooks do the same thing
    // here.
    void AnimateToogleOnForce() override { SetSprite(turnOnSprite); }
    void AnimateToogleOffForce() override { SetSprite(turnOffSprite); }
    void AnimateToogleOn() override { SetSprite(turnOnSprite); }
    void AnimateToogleOff() override { SetSprite(turnOffSprite); }

protected:
    ImageToogleButton_Deprecated() = default;
    ImageToogleButton_Deprecated(const ImageToogleButton_Deprecated& other) = default;

private:
    void SetSprite(const std::string& sprite);
};

class SimpleToogleButton_Deprecated : public BaseToogleButton_Deprecated {
public:
    static constexpr float AnimationTime = 0.125f;
    static constexpr tween::Ease AnimationEase = tween::Ease::InSine;

    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    Base* kob = nullptr;
    // Colour channels run from 0 to 1: 0.3019608 is 77 / 255, and the default below with 0.8392157
    // is 214 / 255.
    glm::vec4 kobToogleOffColor{0.3019608f, 0.3058824f, 0.3372549f, 1.0f};
    glm::vec4 kobToogleOnColor{1.0f};
    // Both positions start at zero, so a kob that should slide needs at least one of them set.
    glm::vec2 kobToogleOffPosition{0.0f};
    glm::vec2 kobToogleOnPosition{0.0f};
    Base* holder = nullptr;
    glm::vec4 holderToogleOffColor{1.0f};
    glm::vec4 holderToogleOnColor{0.3843137f, 0.8392157f, 0.254902f, 1.0f};

    void AnimateToogleOnForce() override { Force(true); }
    void AnimateToogleOffForce() override { Force(false); }
    void AnimateToogleOn() override { Animate(true); }
    void AnimateToogleOff() override { Animate(false); }

protected:
    SimpleToogleButton_Deprecated() = default;
    // The defaulted copy takes the raw pointers as they are: a copy's kob and holder are the
    // source's objects until they are pointed elsewhere.
    SimpleToogleButton_Deprecated(const SimpleToogleButton_Deprecated& other) = default;

private:
    void Animate(bool on);
    void Force(bool on);
};

} // namespace wg
