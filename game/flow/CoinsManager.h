#pragma once
// The player's coin balance (stored as "coins") and the bookkeeping of the current attempt.
//
// Sums are computed in 64 bits and clamped to the 32-bit range, so no amount can wrap a balance
// from rich to broke. The balance itself is not bounded below: taking more than is owned leaves it
// negative, and a negative stored balance is read as it is.
#include <cstdint>

#include "game/framework/BaseSingleton.h"

namespace wg {

class CoinsManager : public BaseSingleton<CoinsManager> {
    WG_COMPONENT(CoinsManager)

public:
    static int32_t GetCoinsCount();
    static bool IsCoinsEnough(int32_t count) { return GetCoinsCount() >= count; }
    // Adds to the stored balance only, without touching any attempt's bookkeeping and without a
    // notification: the way a win is still paid when no CoinsManager is in the scene.
    static void AddToStoredBalance(int32_t count);

    int32_t GetCoinsCountOnLevel() const { return coinsCountOnLevel; }
    int32_t GetCoinsMultiplierOnLevel() const { return coinsMultiplierOnLevel; }
    // 0 while the multiplier is 0 (before the first attempt of a run).
    int32_t GetCoinsCountOnLevelWithoutMultiplier() const;
    void ResetCoinsCountOnLevel();

    // The notifying forms raise CoinsCountChanged, except for a count of 0 which does nothing.
    void IncreaseCoins(int32_t count) { IncreaseCoinsUtil(count); }
    void DecreaseCoins(int32_t count) { IncreaseCoinsUtil(Negate(count)); }
    void IncreaseCoinsWithoutNotify(int32_t count) { IncreaseCoinsWithoutNotifyUtil(count); }
    void DecreaseCoinsWithoutNotify(int32_t count) { IncreaseCoinsWithoutNotifyUtil(Negate(count)); }

    // The level coins become c * multiplier; the balance gains c * (multiplier - 1).
    void MultiplyCoinsOnLevel(int32_t multiplier) { MultiplyCoinsUtil(multiplier); }
    void MultiplyCoinsUtil(int32_t multiplier);
    void MultiplyCoinsOnLevelWithoutNotify(int32_t multiplier) { MultiplyCoinsUtilWithoutNotify(multiplier); }
    void MultiplyCoinsUtilWithoutNotify(int32_t multiplier);

    void IncreaseCoinsUtil(int32_t count);
    void IncreaseCoinsWithoutNotifyUtil(int32_t count);

    // a + b clamped to the 32-bit range.
    static int32_t SaturatingAdd(int32_t a, int64_t b);

private:
    static int32_t Negate(int32_t count);
    static int64_t Extra(int32_t levelCoins, int32_t multiplier);

    int32_t coinsCountOnLevel = 0;
    int32_t coinsMultiplierOnLevel = 0;
};

} // namespace wg
