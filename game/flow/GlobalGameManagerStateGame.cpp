#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/SimpleRewardController.h"
#include "game/framework/PoolsManager.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsX.h"

namespace wg {

namespace {
constexpr int32_t kRewardPerLevel = 5;
constexpr int32_t kRewardCap = 50;
} // namespace

using StateGame = GlobalGameManager::GlobalGameManagerStateGame;

StateGame::GlobalGameManagerStateGame(GlobalGameManager& owner)
    : host(&owner), rewardController(std::make_unique<SimpleRewardController>(kRewardPerLevel, kRewardCap)) {}

void StateGame::OnEnter() {
    GameEvents::EnterGameState.Call();
    ForceReset();
}

void StateGame::OnExit() { GameEvents::ExitGameState.Call(); }

void StateGame::ForceReset() {
    TryRequestLevelIncrease();
    IsGameStarted = false;
    IsGameSucceed = false;
    IsGameLosed = false;
    // Cleared here, not at the first touch: a level decided before it still shows its own reward.
    if (CoinsManager* coins = CoinsManager::GetInstance()) coins->ResetCoinsCountOnLevel();
    PoolsManager::ReturnAllElements();
    GameEvents::BeforeGenerationReset.Call();
    GameEvents::Generation.Call();
    GameEvents::AfterGenerationPreReset.Call();
    GameEvents::AfterGenerationReset.Call();
    GameEvents::AfterGenerationPostReset.Call();
}

void StateGame::TryRequestLevelIncrease() {
    if (!PrefsX::GetBool(PrefsKeysGame::RequestLevelIncreaseKey, false)) return;
    if (GameEvents::RequestLevelIncrease.SubscriberCount() == 0) {
        // Clearing the flag with nobody to advance the level would lose the won level.
        Log::Error("GlobalGameManager: nothing listens to RequestLevelIncrease; the won level stays pending");
        return;
    }
    PrefsCommitScope commit;
    PrefsX::SetBool(PrefsKeysGame::RequestLevelIncreaseKey, false);
    GameEvents::RequestLevelIncrease.Call();
}

void StateGame::ResetGameWithSplash() {
    // The splash may run the action frames later: only while this manager still lives.
    // Without a cover to run it under, the reset runs at once rather than being lost.
    if (GlobalEvents::RequestSplashTransitionToAction.SubscriberCount() == 0) {
        ForceReset();
        return;
    }
    const ObjectRef owner = host->GetObjectRef();
    StateGame* self = this;
    GlobalEvents::RequestSplashTransitionToAction.Call([owner, self] {
        if (owner.IsAlive()) self->ForceReset();
    });
}

void StateGame::TryStartGame() {
    // An attempt already decided is not started after the fact (analytics would report a start
    // after the completion).
    if (IsGameStarted || IsGameSucceed || IsGameLosed) return;
    IsGameStarted = true;
    GameEvents::GameStarted.Call();
}

void StateGame::TrySuccessGame() {
    if (IsGameLosed || IsGameSucceed) return;
    IsGameSucceed = true;
    // One commit for the flag, the reward and whatever the win's listeners store.
    PrefsCommitScope commit;
    PrefsX::SetBool(PrefsKeysGame::RequestLevelIncreaseKey, true);
    const int32_t reward = rewardController ? rewardController->CalculateLevelReward() : 0;
    if (CoinsManager* coins = CoinsManager::GetInstance()) {
        coins->IncreaseCoinsWithoutNotify(reward);
    } else {
        Log::Error("GlobalGameManager: no CoinsManager in the scene; the reward goes to the stored balance");
        CoinsManager::AddToStoredBalance(reward);
    }
    GameEvents::GameSucceed.Call();
}

void StateGame::TryLoseGame() {
    if (IsGameLosed || IsGameSucceed) return;
    IsGameLosed = true;
    GameEvents::GameLosed.Call();
}

} // namespace wg
