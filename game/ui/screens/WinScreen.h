#pragma once
// Shown when the level is won: a dimmed background, the panel with the coins earned on this level
// and Next. Next flies the earned coins into the counter and restarts behind the splash 1.5 s
// later (at once when nothing was earned); it sends one restart per win however often it is
// pressed. While shown it covers the touch area: no slide after a win.
#include "game/ui/CanvasElement.h"

namespace wg {

namespace ui {
class Text;
}
class BaseButton;
class IBaseLayoutGroup;

class WinScreen : public CanvasElement {
    WG_COMPONENT(WinScreen)

public:
    static constexpr float ResetDelayAfterCoins = 1.5f;

    WinScreen() = default;
    WinScreen(const WinScreen& other);

    Base* background = nullptr;
    Base* holder = nullptr;
    BaseButton* nextButton = nullptr;
    IBaseLayoutGroup* infoLayoutGroup = nullptr;
    ui::Text* totalCoinsCountText = nullptr;
    Base* coinImage = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;

    void Click_Next();
    void RequestReset();
    void UpdateInfo();
    void ResetBackground();
    void ResetHolder();
    void ShowBackground();
    void ShowHolder();

protected:
    void Awake() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    bool isNextButtonClicked = false;
    float backgroundFade = 1.0f;
};

} // namespace wg
