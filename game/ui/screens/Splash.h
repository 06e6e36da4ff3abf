#pragma once
// The full-screen cover that hides a level change: fades in, runs the requested action while the
// screen is covered, fades out and hides. It covers the touch area while shown. Every request runs
// its own action once, even while another transition is running.
#include <functional>

#include "game/ui/CanvasElement.h"

namespace wg {

class Splash : public CanvasElement {
    WG_COMPONENT(Splash)

public:
    Splash() = default;
    Splash(const Splash& other)
        : CanvasElement(other), background(other.background), fadeInTime(other.fadeInTime), fadeOutTime(other.fadeOutTime) {}

    Base* background = nullptr;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnRequestSplashTransitionToAction(std::function<void()> onFinish);
};

} // namespace wg
