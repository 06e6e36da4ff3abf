/*
 * Runs queued actions behind a fading cover, with `_phase` deciding what a new request has to
 * start. The path is FadeIn, RunCovered, which drains the queue, then FadeOut, which hides the
 * cover. Without a background there is nothing to fade, so the actions run at once and the cover
 * is hidden straight away.
 */
#include "game/ui/screens/Splash.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/flow/GlobalEvents.h"

namespace wg {
namespace {
constexpr const char* kFadeId = "splash";
} // namespace

void Splash::Subscribe() {
    GlobalEvents::RequestSplashTransitionToAction.Subscribe<&Splash::OnRequestSplashTransitionToAction>(this);
}

void Splash::Unsubscribe() {
    GlobalEvents::RequestSplashTransitionToAction.Unsubscribe<&Splash::OnRequestSplashTransitionToAction>(this);
}

Base* Splash::Background() const {
    GameObject* o = background.Get();
    return o ? o->GetComponent<Base>() : nullptr;
}

void Splash::OnRequestSplashTransitionToAction(std::function<void()> onFinish) {
    // Queued before the phase is checked, because FadeIn empties the queue immediately when there
    // is no background.
    _pending.push_back(std::move(onFinish));
    switch (_phase) {
    case Phase::Hidden:
        InstantShow();
        // Starting from 0 gives FadeIn its full fadeInTime.
        if (Base* b = Background()) b->SetFade(0.0f);
        FadeIn();
        break;
    case Phase::FadingOut:
        FadeIn();
        break;
    case Phase::FadingIn:
    case Phase::Covered: // the running action's loop picks it up
        break;
    }
}

void Splash::OnDisable() {
    // A fade-out has nothing left to lose, as RunCovered empties the queue before it starts.
    if (_phase != Phase::Hidden && _phase != Phase::FadingOut && !_pending.empty())
        Log::Warning(TextFormat::Concat("Splash: switched off while covering; ", std::to_string(_pending.size()),
                                        " pending reset(s) dropped with it"));
    _pending.clear();
    _phase = Phase::Hidden;
    CanvasElement::OnDisable();
}

void Splash::FadeIn() {
    _phase = Phase::FadingIn;
    // Stops a fade-out still running under this id; its finish callback would otherwise hide the
    // cover while it is coming back.
    KillSequence(kFadeId);
    Base* b = Background();
    if (!b) {
        Log::Error("Splash: no background to fade; the reset runs without a cover");
        RunCovered();
        return;
    }
    // From wherever the fade is, so a reversed fade-out takes only the time it needs.
    const float duration = fadeInTime * std::clamp(1.0f - b->GetFade(), 0.0f, 1.0f);
    // With fadeInTime = 0.3 and the fade caught at 0.7, the way back takes 0.3 * 0.3 = 0.09 s.
    Sequence({b->Fade(1.0f, duration).SetEase(tween::Ease::InSine), OnFinish([this] { RunCovered(); })})
        .SetId(kFadeId);
}

void Splash::RunCovered() {
    _phase = Phase::Covered;
    // An action may request another transition (a reset that resets again): it runs here too,
    // still covered, instead of starting a second fade.
    while (!_pending.empty()) {
        // Taken off the queue before it runs, since a nested request appends to the same vector
        // and may move its elements.
        std::function<void()> action = std::move(_pending.front());
        _pending.erase(_pending.begin());
        if (action) action();
    }
    FadeOut();
}

void Splash::FadeOut() {
    Base* b = Background();
    if (!b) {
        _phase = Phase::Hidden;
        InstantHide();
        return;
    }
    _phase = Phase::FadingOut;
    Sequence({b->Fade(0.0f, fadeOutTime).SetEase(tween::Ease::InSine), OnFinish([this] {
                  _phase = Phase::Hidden;
                  InstantHide();
              })})
        .SetId(kFadeId);
}

} // namespace wg
