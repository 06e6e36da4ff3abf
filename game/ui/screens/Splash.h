#pragma once
// The full-screen cover that hides a level reset. A request fades the background in, runs its
// action while the screen is fully covered, then fades out and hides the cover.
//
// Requests never cut each other short: one that arrives while the cover fades in waits for the
// same fade; one that arrives while it fades out turns the fade back towards covered, from where
// it is (no flash). Each request's action runs exactly once, in order, and only under a fully
// opaque cover; the cover goes only after the last of them. While shown, the background takes
// every touch, so nothing reaches the board under it.
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/CanvasElement.h"

namespace wg {

class Splash : public CanvasElement {
    WG_COMPONENT(Splash)

public:
    Splash() = default;
    // A copy has no transition running and no action pending.
    Splash(const Splash& other)
        : CanvasElement(other), background(other.background), fadeInTime(other.fadeInTime),
          fadeOutTime(other.fadeOutTime) {}

    ObjectRef background; // a Base whose fade is animated
    float fadeInTime = 0.3f;
    float fadeOutTime = 0.3f;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnRequestSplashTransitionToAction(const InplaceFunction<void()>& onFinish);

    enum class Phase { Hidden, FadingIn, Covered, FadingOut };
    Phase CurrentPhase() const { return _phase; }
    int PendingCount() const { return static_cast<int>(_pending.size()); }

protected:
    // Switched off mid-transition (its scene going): the fades die with it, and so must the
    // phase, or every later request would wait for a fade that never ends.
    void OnDisable() override;

private:
    Base* Background() const;
    void FadeIn();
    void RunCovered();
    void FadeOut();

    std::vector<InplaceFunction<void()>> _pending;
    Phase _phase = Phase::Hidden;
};

} // namespace wg
