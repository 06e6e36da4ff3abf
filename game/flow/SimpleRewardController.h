#pragma once
// Pays the level number times rewardPerLevel, at most maxCap.
#include <cstdint>

#include "game/flow/IRewardController.h"

namespace wg {

class SimpleRewardController final : public IRewardController {
public:
    SimpleRewardController(int32_t perLevel, int32_t cap) : rewardPerLevel(perLevel), maxCap(cap) {}

    int32_t CalculateLevelReward() const override;
    // The same rule for any level number, computed wide so that no level number can overflow it.
    static int32_t RewardFor(int32_t level, int32_t rewardPerLevel, int32_t maxCap);

    int32_t rewardPerLevel;
    int32_t maxCap;
};

} // namespace wg
