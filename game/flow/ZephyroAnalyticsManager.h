#pragma once
// Reports the life of every level attempt to the publisher's analytics: it starts the back end
// when it wakes and, once the back end says it is ready, reports each level start, win and loss
// with the raw level number (it keeps growing through the level loop). Outcomes reached before the
// back end is ready are not reported; nothing is queued.
#include "engine/core/Behaviour.h"

namespace wg {

class AnalyticsBackend;

class ZephyroAnalyticsManager : public Behaviour {
    WG_COMPONENT(ZephyroAnalyticsManager)

public:
    ZephyroAnalyticsManager() = default;
    ZephyroAnalyticsManager(const ZephyroAnalyticsManager& other) : Behaviour(other) {}

    void OnZephyroKendleReady();
    void OnGameStarted();
    void OnGameSucceed();
    void OnGameLosed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AnalyticsBackend* readyListenerOn = nullptr;
    int readyListenerId = 0;
    bool subscribed = false;
};

} // namespace wg
