#pragma once
// The coin balance at the top of the screen. It never jumps when coins are earned: after the
// fly-in it counts up from the number it shows to the stored balance, pulsing as it goes. Numbers
// are abbreviated (1500 shows as 1.5K).
//
// A count-up that is restarted (the balance changed again) keeps its end time: the remaining
// duration is the last duration less the unscaled time elapsed since it started, never negative;
// with nothing left the new balance shows at once. A count-up cut short because the counter was
// hidden is brought to the balance when the counter shows again.
#include <glm/glm.hpp>

#include "game/framework/PoolableElement.h"
#include "game/ui/CanvasElement.h"

namespace wg {

class ResizableTextHolderRichText;

// One coin picture flying from the board into the counter.
class InGameCoinImage : public PoolableElement {
    WG_COMPONENT(InGameCoinImage)

public:
    InGameCoinImage() = default;
    InGameCoinImage(const InGameCoinImage& other) : PoolableElement(other) {}
};

class Coins : public CanvasElement {
    WG_COMPONENT(Coins)

public:
    static constexpr std::string_view CoinsUpdateToActualSequenceId = "c.p";

    struct Holder {
        Base* holder = nullptr;
        // A pulse never restarts while one runs: a fast count-up beats steadily.
        void TryRunScaleAnimation() const;
    };

    Coins() = default;
    Coins(const Coins& other) : CanvasElement(other), holder(other.holder), text(other.text), coinImage(other.coinImage) {}

    Holder holder;
    ResizableTextHolderRichText* text = nullptr;
    Base* coinImage = nullptr;

    int32_t CoinsCountInText() const { return coinsCountInText; }
    bool IsCountingUp() const { return ContainsSequence(CoinsUpdateToActualSequenceId); }

    void Subscribe() override;
    void Unsubscribe() override;

    void OnReset();
    void UpdateCoinsText(int32_t coins);
    void OnCoinsCountChanged();
    void OnRequestCoinsUpdateToActual(float animationTime);
    void OnRequestInGameCoinPickUpAnimation(glm::vec3 position, int coinsCount);
    void RunCoinsUpdateToActualAnimation(float animationTime);
    void ReRunCoinsUpdateToActualAnimation();

protected:
    void OnStartShowing() override;
    void OnDisable() override;

private:
    int32_t coinsCountInText = 0;
    float lastCoinsUpdateToActualAnimationTime = 0.0f;
    double lastCoinsUpdateToActualTime = 0.0; // unscaled seconds
    bool _countUpCutShort = false;
};

} // namespace wg
