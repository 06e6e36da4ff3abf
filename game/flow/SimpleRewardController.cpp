#include "game/flow/SimpleRewardController.h"

#include <algorithm>
#include <limits>

#include "game/flow/LevelsManager.h"

namespace wg {

int32_t SimpleRewardController::RewardFor(int32_t level, int32_t perLevel, int32_t cap) {
    // With level 12, 10 per level and a cap of 100, the product 120 is cut to 100. There is no
    // lower limit at zero, so a negative product stays negative.
    const int64_t reward = std::min(int64_t{level} * int64_t{perLevel}, int64_t{cap});
    return static_cast<int32_t>(std::clamp<int64_t>(reward, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t SimpleRewardController::CalculateLevelReward() const {
    return RewardFor(LevelsManager::GetLevel(), rewardPerLevel, maxCap);
}

} // namespace wg
