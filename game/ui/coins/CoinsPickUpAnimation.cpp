/*
 * Throws a burst of coin pictures out around a starting point and then gathers them at a target.
 * Both requests end in AnimateMoveFromTo, which resets the pictures, gives each one a move and a
 * scale sequence side by side, and schedules the hide and the count-up request on the layer
 * itself. Random times and offsets make the coins leave and land unevenly.
 */
#include "game/ui/coins/CoinsPickUpAnimation.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/CanvasManager.h"
#include "game/utils/Extensions.h"

namespace wg {

void CoinsPickUpAnimation::Subscribe() {
    GlobalEvents::RequestCoinsPickUpAnimationFrom.Subscribe<&CoinsPickUpAnimation::OnRequestFrom>(this);
    GlobalEvents::RequestCoinsPickUpAnimationFromTo.Subscribe<&CoinsPickUpAnimation::OnRequestFromTo>(this);
}

void CoinsPickUpAnimation::Unsubscribe() {
    GlobalEvents::RequestCoinsPickUpAnimationFrom.Unsubscribe<&CoinsPickUpAnimation::OnRequestFrom>(this);
    GlobalEvents::RequestCoinsPickUpAnimationFromTo.Unsubscribe<&CoinsPickUpAnimation::OnRequestFromTo>(this);
}

void CoinsPickUpAnimation::OnRequestFrom(glm::vec3 from, int coinsCount) {
    // Without a target the coins scatter and return to where they started.
    AnimateMoveFromTo(from, coinsMoveTo ? coinsMoveTo->GetPosition() : from, coinsCount);
}

void CoinsPickUpAnimation::OnRequestFromTo(glm::vec3 from, glm::vec3 to, int coinsCount) {
    AnimateMoveFromTo(from, to, coinsCount);
}

void CoinsPickUpAnimation::AnimateMoveFromTo(glm::vec3 from, glm::vec3 to, int coinsCount) {
    const int pictures = static_cast<int>(coins.size());
    const int n = coinsCount == -1 ? pictures : std::clamp(coinsCount, 0, pictures);
    Show();
    // Clears what an earlier burst left scheduled on this layer, so its hide cannot cut this burst
    // short. It must precede the two DelaySequence calls at the end.
    KillSequences();
    if (coinHolder) coinHolder->SetPosition(from);
    coinsMoveToPosition = to;
    const glm::vec3 origin = coinHolder ? coinHolder->GetPosition() : from;
    // Resets every picture, not just the first n: after a burst of 10, a burst of 3 must not leave
    // 7 coins in flight.
    for (Base* coin : coins) {
        if (!coin) continue;
        coin->KillSequences();
        coin->SetPosition(origin);
        coin->SetScale(0.0f);
    }
    const CanvasManager* manager = GetCanvasManager();
    const ui::RectTransform* canvasRect = manager ? manager->CanvasRectTransform() : nullptr;
    // Scales the spread with the canvas: at a scale of 0.5, the deviation of 220 becomes 110.
    const float s = canvasRect ? canvasRect->transform().LocalScale().y : 1.0f;
    RandomStream& random = Random::Cosmetic();
    for (int i = 0; i < n; ++i) {
        Base* coin = coins[static_cast<std::size_t>(i)];
        if (!coin) continue;
        glm::vec3 offset = Extensions::GetRandomVector3(coinsDeviation * s, random);
        offset.z = 0.0f;
        const float d = Extensions::GetRandom(coinsDeviationTime, random);
        const float w = Extensions::GetRandom(coinsDelay, random);
        coin->Sequence({coin->Move(origin + offset, d).SetEase(tween::Ease::InSine), coin->Delay(w),
                        coin->Move(coinsMoveToPosition, coinsMoveToTime).SetEase(tween::Ease::InSine)});
        // Shares d and w with the move to stay in step. With d 0.4 and w 0.1, the coin flies from
        // 0.5 to 1.1 and shrinks from 0.9 to 1.25, so it is still visible on landing.
        coin->Sequence({coin->Scale(1.0f, d).SetEase(tween::Ease::InSine), coin->Delay(w + 0.4f),
                        coin->Scale(0.0f, 0.35f).SetEase(tween::Ease::InSine)});
    }
    DelaySequence(hideDelay, [this] { Hide(); });
    DelaySequence(countUpDelay, [] { GlobalEvents::RequestCoinsUpdateToActual.Call(coinsMoveToTime); });
}

} // namespace wg
