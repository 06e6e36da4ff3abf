/*
 * Keeps the shown coin number in step with the stored balance. A change outside a count-up is
 * written at once with a pulse, while a change during one restarts it towards the new balance.
 * Count-ups run as one sequence under a fixed id, and that sequence's existence is what
 * IsCountingUp tests. coinsCountInText holds the number on screen and is where the next count-up
 * starts.
 */
#include "game/ui/coins/Coins.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/framework/PoolsManager.h"
#include "game/ui/layout/TextHolders.h"
#include "game/utils/Extensions.h"

namespace wg {

void Coins::Holder::TryRunScaleAnimation() const {
    // Any sequence on the holder blocks the pulse, not just an earlier pulse. One pulse takes 0.25
    // in all, and count-up steps that fall inside it add none.
    if (!holder || holder->IsAnySequenceRunning()) return;
    holder->Sequence({holder->Scale(1.2f, 0.125f).SetEase(tween::Ease::InSine),
                      holder->Scale(1.0f, 0.125f).SetEase(tween::Ease::OutSine)});
}

void Coins::Subscribe() {
    GameEvents::AfterGenerationReset.Subscribe<&Coins::OnReset>(this);
    GlobalEvents::CoinsCountChanged.Subscribe<&Coins::OnCoinsCountChanged>(this);
    GlobalEvents::RequestCoinsUpdateToActual.Subscribe<&Coins::OnRequestCoinsUpdateToActual>(this);
    GlobalEvents::RequestInGameCoinPickUpAnimation.Subscribe<&Coins::OnRequestInGameCoinPickUpAnimation>(this);
    GlobalEvents::SettingsPopUpShown.Subscribe<&CanvasElement::Hide>(this);
    GlobalEvents::SettingsPopUpHidden.Subscribe<&CanvasElement::Show>(this);
}

void Coins::Unsubscribe() {
    GameEvents::AfterGenerationReset.Unsubscribe<&Coins::OnReset>(this);
    GlobalEvents::CoinsCountChanged.Unsubscribe<&Coins::OnCoinsCountChanged>(this);
    GlobalEvents::RequestCoinsUpdateToActual.Unsubscribe<&Coins::OnRequestCoinsUpdateToActual>(this);
    GlobalEvents::RequestInGameCoinPickUpAnimation.Unsubscribe<&Coins::OnRequestInGameCoinPickUpAnimation>(this);
    GlobalEvents::SettingsPopUpShown.Unsubscribe<&CanvasElement::Hide>(this);
    GlobalEvents::SettingsPopUpHidden.Unsubscribe<&CanvasElement::Show>(this);
}

void Coins::OnStartShowing() {
    if (_countUpCutShort) UpdateCoinsText(CoinsManager::GetCoinsCount());
    _countUpCutShort = false;
}

void Coins::OnDisable() {
    // Has to be asked while the count-up sequence still exists, so before the base class handles
    // the disable. OnStartShowing uses the flag to catch up.
    if (IsCountingUp()) _countUpCutShort = true;
    CanvasElement::OnDisable();
}

void Coins::OnReset() {
    Show();
    // The text is set to the balance below, so no catch-up is owed any more.
    _countUpCutShort = false;
    if (holder.holder) {
        holder.holder->KillSequences();
        holder.holder->SetScale(1.0f);
    }
    // Killed before the text is written, or a running count-up would overwrite it with an older
    // value.
    KillSequence(CoinsUpdateToActualSequenceId);
    UpdateCoinsText(CoinsManager::GetCoinsCount());
}

void Coins::UpdateCoinsText(int32_t coins) {
    // The full number is kept because the text is abbreviated and could not be read back exactly.
    coinsCountInText = coins;
    if (text) text->SetText(Extensions::GetAbbreviation(coins));
}

void Coins::OnCoinsCountChanged() {
    if (IsCountingUp()) {
        ReRunCoinsUpdateToActualAnimation();
        return;
    }
    UpdateCoinsText(CoinsManager::GetCoinsCount());
    holder.TryRunScaleAnimation();
}

void Coins::OnRequestCoinsUpdateToActual(float animationTime) { RunCoinsUpdateToActualAnimation(animationTime); }

void Coins::RunCoinsUpdateToActualAnimation(float animationTime) {
    // Starts from the number on screen, not from an earlier target, so a restart goes on without a
    // jump.
    const int32_t start = coinsCountInText;
    const int32_t end = CoinsManager::GetCoinsCount();
    lastCoinsUpdateToActualTime = gameObject().GetWorld().Time().unscaledTime;
    lastCoinsUpdateToActualAnimationTime = animationTime;
    KillSequence(CoinsUpdateToActualSequenceId);
    // Written as a negated comparison so that NaN also takes the immediate path, along with zero
    // and negative times.
    if (!(animationTime > 0.0f)) {
        UpdateCoinsText(end);
        holder.TryRunScaleAnimation();
        GlobalEvents::RequestCoinCountChangedSound.Call();
        return;
    }
    // The balance can also fall. Going from 1500 to 1200, the bounds must be 1200 and 1500, since
    // std::clamp needs the lower one first.
    const int32_t low = std::min(start, end);
    const int32_t high = std::max(start, end);
    tween::TweenHandle count = Tweens().FromTo<float>(
        GetObjectRef(),
        [this, low, high](float value) {
            // Truncation shows whole coins: 14.9 shows as 14. Clamping as double comes before the
            // cast because a float can round a large balance up, 2147483647 to 2147483648, which
            // no longer fits an int32_t.
            const double shown = std::trunc(static_cast<double>(value));
            UpdateCoinsText(static_cast<int32_t>(std::clamp(shown, static_cast<double>(low), static_cast<double>(high))));
            holder.TryRunScaleAnimation();
            GlobalEvents::RequestCoinCountChangedSound.Call();
        },
        static_cast<float>(start), static_cast<float>(end), animationTime);
    // The last update lands on the end value exactly, whatever float rounding did on the way.
    Sequence({count, OnFinish([this, end] { UpdateCoinsText(end); })}).SetId(CoinsUpdateToActualSequenceId);
}

void Coins::ReRunCoinsUpdateToActualAnimation() {
    const double elapsed = gameObject().GetWorld().Time().unscaledTime - lastCoinsUpdateToActualTime;
    // A count-up of 0.6 started at 10.0 and interrupted at 10.4 has 0.2 left. Interrupted after
    // its end, it has 0 left and the run below shows the balance at once.
    const float remaining = std::max(0.0f, lastCoinsUpdateToActualAnimationTime - static_cast<float>(elapsed));
    KillSequence(CoinsUpdateToActualSequenceId);
    // Saved because the run below overwrites both fields. With them put back, another change at
    // 10.5 still measures from 10.0 and leaves 0.1.
    const double startedAt = lastCoinsUpdateToActualTime;
    const float total = lastCoinsUpdateToActualAnimationTime;
    RunCoinsUpdateToActualAnimation(remaining);
    // The restarted count-up still ends when the first would have.
    lastCoinsUpdateToActualTime = startedAt;
    lastCoinsUpdateToActualAnimationTime = total;
}

void Coins::OnRequestInGameCoinPickUpAnimation(glm::vec3 position, int coinsCount) {
    InGameCoinImage* coin = PoolsManager::RetrieveElement<InGameCoinImage>();
    if (!coin) return;
    coin->SetParent(&transform());
    coin->SetScale(1.0f);
    coin->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(position));
    const glm::vec3 to = coinImage ? coinImage->GetPosition() : GetPosition();
    coin->Sequence({coin->Move(to, 0.4f).SetEase(tween::Ease::OutSine), coin->OnFinish([this, coin, coinsCount] {
                        // coinsCount is the number to show once the coin lands, not an amount to
                        // add to the text.
                        UpdateCoinsText(coinsCount);
                        holder.TryRunScaleAnimation();
                        PoolsManager::ReturnElement(*coin);
                    })});
}

} // namespace wg
