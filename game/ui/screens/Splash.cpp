#include "game/ui/screens/Splash.h"

#include "game/flow/GlobalEvents.h"

namespace wg {

void Splash::Subscribe() {
    GlobalEvents::RequestSplashTransitionToAction.Subscribe<&Splash::OnRequestSplashTransitionToAction>(this);
}

void Splash::Unsubscribe() {
    GlobalEvents::RequestSplashTransitionToAction.Unsubscribe<&Splash::OnRequestSplashTransitionToAction>(this);
}

void Splash::OnRequestSplashTransitionToAction(std::function<void()> onFinish) {
    Show();
    if (!background) {
        if (onFinish) onFinish();
        InstantHide();
        return;
    }
    background->SetFade(0.0f);
    background->Sequence({background->Fade(1.0f, fadeInTime).SetEase(tween::Ease::InSine),
                          background->OnFinish([onFinish = std::move(onFinish)] {
                              if (onFinish) onFinish();
                          }),
                          background->Fade(0.0f, fadeOutTime).SetEase(tween::Ease::InSine),
                          background->OnFinish([this] { Hide(); })});
}

} // namespace wg
