/*
 * Settles the coins of bonus levels through three events. A pick-up raises the stored count, a win
 * sets it to 0, and the end of a reset subtracts it from the balance before clearing it. The count
 * is read from the prefs each time and not kept in a member, so a restart in between changes
 * nothing.
 */
#include "game/flow/BonusLevelCoinsResetorManager.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/LevelsManager.h"
#include "game/framework/PrefsKeysGame.h"

namespace wg {

int32_t BonusLevelCoinsResetorManager::GetPendingCoinsCount() {
    // The result is never negative, so -pending in the reset handler cannot overflow.
    return std::max(PlayerPrefs::GetInt(PrefsKeysGame::BonusLevelResetCoinsCountKey, 0), int32_t{0});
}

void BonusLevelCoinsResetorManager::Awake() {
    BaseSingleton::Awake();
    GlobalEvents::RequestInGameCoinPickUpAnimation
        .Subscribe<&BonusLevelCoinsResetorManager::OnRequestInGameCoinPickUpAnimation>(this);
    GameEvents::GameSucceed.Subscribe<&BonusLevelCoinsResetorManager::OnGameSucceed>(this);
    GameEvents::AfterGenerationPostReset.Subscribe<&BonusLevelCoinsResetorManager::OnAfterGenerationPostReset>(this);
}

void BonusLevelCoinsResetorManager::OnDestroy() {
    GlobalEvents::RequestInGameCoinPickUpAnimation
        .Unsubscribe<&BonusLevelCoinsResetorManager::OnRequestInGameCoinPickUpAnimation>(this);
    GameEvents::GameSucceed.Unsubscribe<&BonusLevelCoinsResetorManager::OnGameSucceed>(this);
    GameEvents::AfterGenerationPostReset.Unsubscribe<&BonusLevelCoinsResetorManager::OnAfterGenerationPostReset>(
        this);
    BaseSingleton::OnDestroy();
}

void BonusLevelCoinsResetorManager::OnRequestInGameCoinPickUpAnimation(glm::vec3, int) {
    if (!LevelsManager::IsBonusLevel()) return;
    // At the 32-bit maximum the count stays there instead of wrapping to a negative number, which
    // would read as 0.
    PlayerPrefs::SetInt(PrefsKeysGame::BonusLevelResetCoinsCountKey,
                        CoinsManager::SaturatingAdd(GetPendingCoinsCount(), 1));
}

void BonusLevelCoinsResetorManager::OnGameSucceed() {
    PlayerPrefs::SetInt(PrefsKeysGame::BonusLevelResetCoinsCountKey, 0);
}

void BonusLevelCoinsResetorManager::OnAfterGenerationPostReset() {
    const int32_t pending = GetPendingCoinsCount();
    // Taking back and clearing land together: a crash between them must not take the coins twice.
    PrefsCommitScope commit;
    // With 3 coins pending, a balance of 50 becomes 47 on either path. The manager also lowers its
    // level count and notifies; the stored-balance path does not notify by itself, so the event is
    // raised here. A pending count of 0 changes no balance and raises no event.
    if (CoinsManager* coins = CoinsManager::GetInstance())
        coins->IncreaseCoinsUtil(-pending);
    else if (pending != 0) {
        CoinsManager::AddToStoredBalance(-pending);
        GlobalEvents::CoinsCountChanged.Call();
    }
    PlayerPrefs::SetInt(PrefsKeysGame::BonusLevelResetCoinsCountKey, 0);
}

} // namespace wg
