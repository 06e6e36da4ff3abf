/*
 * Keeps the stored balance and the level's coin count in step. Gains and deductions share one
 * path, a deduction being a negated gain, while a multiplication adds the same difference to both
 * numbers. The balance is read from the prefs at each use; only the level count and its multiplier
 * live in the object.
 */
#include "game/flow/CoinsManager.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GlobalEvents.h"
#include "game/framework/PrefsKeysGlobal.h"

namespace wg {

int32_t CoinsManager::SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // b itself may lie far outside the 32-bit range; clamp it first so the sum cannot overflow.
    return static_cast<int32_t>(std::clamp(int64_t{a} + std::clamp(b, 2 * lo, 2 * hi), lo, hi));
}

// The 32-bit minimum has no positive counterpart, so it becomes the maximum, one less than its
// true size.
int32_t CoinsManager::Negate(int32_t count) {
    return count == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -count;
}

// 10 coins times 3 give 20 extra; times 0 they give -10, which takes the coins back. The product
// of two 32-bit values fits in 64 bits.
int64_t CoinsManager::Extra(int32_t levelCoins, int32_t multiplier) {
    return int64_t{levelCoins} * (int64_t{multiplier} - 1);
}

int32_t CoinsManager::GetCoinsCount() { return PlayerPrefs::GetInt(PrefsKeysGlobal::CoinsCountKey, 0); }

void CoinsManager::AddToStoredBalance(int32_t count) {
    PlayerPrefs::SetInt(PrefsKeysGlobal::CoinsCountKey, SaturatingAdd(GetCoinsCount(), count));
}

// Undoes the multiplier by division: 10 coins tripled are 30, and 30 / 3 is 10 again.
int32_t CoinsManager::GetCoinsCountOnLevelWithoutMultiplier() const {
    if (coinsMultiplierOnLevel == 0) return 0;
    // The one quotient that does not fit.
    if (coinsMultiplierOnLevel == -1) return Negate(coinsCountOnLevel);
    return coinsCountOnLevel / coinsMultiplierOnLevel;
}

void CoinsManager::ResetCoinsCountOnLevel() {
    coinsCountOnLevel = 0;
    coinsMultiplierOnLevel = 1;
}

void CoinsManager::IncreaseCoinsWithoutNotifyUtil(int32_t count) {
    coinsCountOnLevel = SaturatingAdd(coinsCountOnLevel, count);
    AddToStoredBalance(count);
}

void CoinsManager::IncreaseCoinsUtil(int32_t count) {
    if (count == 0) return;
    IncreaseCoinsWithoutNotifyUtil(count);
    GlobalEvents::CoinsCountChanged.Call();
}

void CoinsManager::MultiplyCoinsUtil(int32_t multiplier) {
    const int64_t extra = Extra(coinsCountOnLevel, multiplier);
    // Stored before the early return, so a multiplier is remembered even if it changes no coins.
    coinsMultiplierOnLevel = multiplier;
    if (extra == 0) return;
    coinsCountOnLevel = SaturatingAdd(coinsCountOnLevel, extra);
    // Not done through AddToStoredBalance, whose 32-bit parameter would cut a large extra short
    // before it could be clamped.
    PlayerPrefs::SetInt(PrefsKeysGlobal::CoinsCountKey, SaturatingAdd(GetCoinsCount(), extra));
    GlobalEvents::CoinsCountChanged.Call();
}

void CoinsManager::MultiplyCoinsUtilWithoutNotify(int32_t multiplier) {
    const int64_t extra = Extra(coinsCountOnLevel, multiplier);
    coinsMultiplierOnLevel = multiplier;
    coinsCountOnLevel = SaturatingAdd(coinsCountOnLevel, extra);
    PlayerPrefs::SetInt(PrefsKeysGlobal::CoinsCountKey, SaturatingAdd(GetCoinsCount(), extra));
}

} // namespace wg
