#pragma once
// Computes what a won level pays.
#include <cstdint>

namespace wg {

class IRewardController {
public:
    virtual ~IRewardController() = default;
    // Coins for winning the current level; read before the level counter advances.
    virtual int32_t CalculateLevelReward() const = 0;
};

} // namespace wg
