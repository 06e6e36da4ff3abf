#include "game/flow/ZephyroAnalyticsManager.h"

#include "engine/analytics/AnalyticsBackend.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelsManager.h"

namespace wg {

void ZephyroAnalyticsManager::Awake() {
    AnalyticsBackend& api = Analytics::Backend();
    readyListenerOn = &api;
    readyListenerId = api.AddReadyListener([this] { OnZephyroKendleReady(); });
    api.Initialize();
}

void ZephyroAnalyticsManager::OnDestroy() {
    // Only the back end the listener went to knows its id; a replaced one is gone or never called.
    if (readyListenerOn == &Analytics::Backend()) readyListenerOn->RemoveReadyListener(readyListenerId);
    readyListenerOn = nullptr;
    if (!subscribed) return;
    subscribed = false;
    GameEvents::GameStarted.Unsubscribe<&ZephyroAnalyticsManager::OnGameStarted>(this);
    GameEvents::GameSucceed.Unsubscribe<&ZephyroAnalyticsManager::OnGameSucceed>(this);
    GameEvents::GameLosed.Unsubscribe<&ZephyroAnalyticsManager::OnGameLosed>(this);
}

void ZephyroAnalyticsManager::OnZephyroKendleReady() {
    // The back end answers once per run; a second answer must not subscribe twice.
    if (subscribed) return;
    subscribed = true;
    GameEvents::GameStarted.Subscribe<&ZephyroAnalyticsManager::OnGameStarted>(this);
    GameEvents::GameSucceed.Subscribe<&ZephyroAnalyticsManager::OnGameSucceed>(this);
    GameEvents::GameLosed.Subscribe<&ZephyroAnalyticsManager::OnGameLosed>(this);
}

void ZephyroAnalyticsManager::OnGameStarted() {
    Analytics::Backend().NotifyLevelStarted(AnalyticsLevelType::Regular, LevelsManager::GetLevel(), nullptr, "");
}

void ZephyroAnalyticsManager::OnGameSucceed() {
    Analytics::Backend().NotifyLevelCompleted(AnalyticsLevelType::Regular, LevelsManager::GetLevel(), nullptr, "");
}

void ZephyroAnalyticsManager::OnGameLosed() {
    Analytics::Backend().NotifyLevelFailed(AnalyticsLevelType::Regular, LevelsManager::GetLevel(), nullptr, "");
}

} // namespace wg
