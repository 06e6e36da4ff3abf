#pragma once
// A button on a UI image: the image takes the pointer, `target` (a graphic on a child) shows the
// press. Variants differ only in the press feedback. The base adds a shake, an endless pulse and
// entrance animations during which the button takes no click.
//
// A button is never left dead or live by mistake: every enable (and ResetButtonState) makes it
// clickable again, whatever entrance was killed half-way when it was last hidden; a button scaled
// away by AnimateScaleHide stays unclickable until it is shown again.
#include <optional>

#include "engine/tween/Ease.h"
#include "engine/ui/PointerHandlers.h"
#include "game/framework/Multicast.h"
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Image;
}

class BaseButton : public Base, public ui::IPointerClickHandler, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
public:
    static constexpr std::string_view PulsingSequenceID = "pulse";
    static constexpr std::string_view ShakeSequenceID = "shake";

    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    // The graphic that shows the press; it never takes pointer hits itself.
    Base* target = nullptr;
    Multicast<> onClick;

    ui::Image* image() const;
    // Whether the own image takes pointer hits: a button that does not is neither pressed nor clicked.
    bool IsInteractable() const;
    void SetIsInteractable(bool interactable);

    void OnPointerClick(const ui::PointerEventData& eventData) override;
    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;

    // Four quick sideways moves around the resting x; a shake during a shake snaps the first to its end.
    virtual void Shake();
    // Endless: target to `scale` and back, each half `scaleTime`.
    virtual void Pulse(float scale, float scaleTime);
    virtual void StopPulse();
    // Entrances: no click from the start until the end of the tween (after `delay`).
    virtual void AnimateFadeShow(float delay, float showTime);
    virtual void AnimateScaleShow(float delay, float showTime, tween::Ease ease, tween::Callback onFinish = nullptr);
    // Scales the target away; the button stays unclickable until it is shown or enabled again.
    virtual void AnimateScaleHide(float delay, float showTime, tween::Ease ease);

    // Kills the button's animations, makes it clickable and resets its look.
    void ResetButtonState();
    virtual void ResetButton() = 0;
    virtual void AnimatePress() = 0;
    virtual void AnimateUnpress() = 0;

protected:
    BaseButton() = default;
    BaseButton(const BaseButton& other) : Base(other), target(other.target) {}

    void Awake() override;
    void OnEnable() override;

private:
    float RestingX();
    void ShowAnimationUtil(SequencePart tween, float delay, bool clickableAtEnd, tween::Callback onFinish);

    std::optional<float> shakeCachedValue;
    tween::Callback _onShowFinished;
};

} // namespace wg
