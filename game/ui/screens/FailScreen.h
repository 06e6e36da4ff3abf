#pragma once
// Shown when the level is lost: a dimmed background, the panel and Retry, which pops in 0.6 s
// after the show time and only then takes a tap. Retry restarts the same level behind the splash,
// once per loss however often it is pressed. While shown it covers the touch area.
#include "game/ui/CanvasElement.h"

namespace wg {

class BaseButton;

class FailScreen : public CanvasElement {
    WG_COMPONENT(FailScreen)

public:
    static constexpr float BackgroundFade = 0.5f;
    static constexpr float RetryDelayAfterShow = 0.6f;

    FailScreen() = default;
    FailScreen(const FailScreen& other)
        : CanvasElement(other), background(other.background), holder(other.holder), retryButton(other.retryButton) {}

    Base* background = nullptr;
    Base* holder = nullptr;
    BaseButton* retryButton = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;

    void Click_Replay();
    void ResetBackground();
    void ResetHolder();
    void ShowBackground();
    void ShowHolder();
    void ShowNextButtonWithDelay();

protected:
    void Awake() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    bool _isRetryClicked = false;
};

} // namespace wg
