#pragma once
// The tuning values straight from the GameSettings asset: it keeps a reference to the record, not
// copies, so a value changed in the asset shows at the next read.
#include "game/presentation/GameSettings.h"
#include "game/presentation/IGameStaticDataService.h"

namespace wg {

class GameStaticDataService final : public IGameStaticDataService {
public:
    // Uses the loaded GameSettings asset. Without one (start-up did not run or failed) the error is
    // logged and every value reads as zero, so nothing dereferences a missing asset.
    GameStaticDataService();
    explicit GameStaticDataService(const GameSettings::JellySettings& settings) : _jellySettings(&settings) {}

    float JellyViewWidth() const override { return _jellySettings->JellyViewWidth; }
    float DistanceBetweenJellyBlocks() const override { return _jellySettings->DistanceBetweenJellyBlocks; }
    float DelayBeforeMerge() const override { return _jellySettings->DelayBeforeMerge; }
    float DelayAfterMerge() const override { return _jellySettings->DelayAfterMerge; }
    float DelayBetweenMerge() const override { return _jellySettings->DelayBetweenMerge; }
    float MergeAnimationFlyDuration() const override { return _jellySettings->MergeAnimationFlyDuration; }
    tween::Ease MergeAnimationFlyEase() const override { return _jellySettings->MergeAnimationFlyEase; }
    float MergeAnimationFlyToCounterDuration() const override { return _jellySettings->MergeAnimationFlyToCounterDuration; }
    tween::Ease MergeAnimationFlyToCounterEase() const override { return _jellySettings->MergeAnimationFlyToCounterEase; }
    float MergeAnimationScaleDuration() const override { return _jellySettings->MergeAnimationScaleDuration; }
    tween::Ease MergeAnimationScaleEase() const override { return _jellySettings->MergeAnimationScaleEase; }
    float ExtendAnimationDuration() const override { return _jellySettings->ExtendAnimationDuration; }
    float DelayAfterExtend() const override { return _jellySettings->DelayAfterExtend; }
    float JellyShowAnimationDuration() const override { return _jellySettings->JellyShowAnimationDuration; }
    tween::Ease JellyShowAnimationEase() const override { return _jellySettings->JellyShowAnimationEase; }
    float JellyHideAnimationDuration() const override { return _jellySettings->JellyHideAnimationDuration; }
    tween::Ease JellyHideAnimationEase() const override { return _jellySettings->JellyHideAnimationEase; }

private:
    const GameSettings::JellySettings* _jellySettings;
};

} // namespace wg
