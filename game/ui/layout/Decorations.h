#pragma once
// Self-running decorations: an entrance move or scale whenever the object is enabled, a shine that
// sweeps across a button, and a label that keeps beside a text.
#include <string>

#include <glm/glm.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Text;
}

// On every enable: anchored position to `fromPosition`, then (after `delay`) to `toPosition`.
class AnchoredAnimationWhenEnabled : public Base {
    WG_COMPONENT(AnchoredAnimationWhenEnabled)

public:
    AnchoredAnimationWhenEnabled() = default;
    AnchoredAnimationWhenEnabled(const AnchoredAnimationWhenEnabled& other) = default;

    glm::vec2 fromPosition{0.0f};
    glm::vec2 toPosition{0.0f};
    float delay = 0.0f;
    float duration = 0.3f;
    tween::Ease ease = tween::Ease::OutQuad;
    bool isLoop = false;
    tween::LoopType loopType = tween::LoopType::Restart;

protected:
    void OnEnable() override;
};

class ScaleAnimationWhenEnabled : public Base {
    WG_COMPONENT(ScaleAnimationWhenEnabled)

public:
    ScaleAnimationWhenEnabled() = default;
    ScaleAnimationWhenEnabled(const ScaleAnimationWhenEnabled& other) = default;

    glm::vec3 fromScale{0.0f};
    glm::vec3 toScale{1.0f};
    float delay = 0.0f;
    float duration = 0.3f;
    tween::Ease ease = tween::Ease::OutBack;
    bool isLoop = false;
    tween::LoopType loopType = tween::LoopType::Restart;

protected:
    void OnEnable() override;
};

// A shine sweeping from fromX to toX, again every `delay` seconds, while the object is active.
class Blick : public Base {
    WG_COMPONENT(Blick)

public:
    Blick() = default;
    Blick(const Blick& other) = default;

    float fromX = 0.0f;
    float toX = 0.0f;
    float time = 0.5f;
    float startDelay = 0.0f;
    float delay = 1.0f;

protected:
    void OnEnable() override;

private:
    void Sweep();
};

// Keeps this label beside `text`: x = the text's preferred width / 2 + offset, to its right or left.
class AlignToText : public Base {
    WG_COMPONENT(AlignToText)

public:
    enum class Align { left = 0, right = 1 };

    AlignToText() = default;
    AlignToText(const AlignToText& other) = default;

    float offset = 0.0f;
    Align align = Align::right;
    ui::Text* text = nullptr;

    void Realign();

protected:
    void OnEnable() override;
    // The text has no change notification; a changed string is noticed after the frame's updates.
    void LateUpdate() override;

private:
    std::string _alignedTo;
};

} // namespace wg
