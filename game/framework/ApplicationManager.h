#pragma once
// The persistent object that turns the engine's application life into framework events: OnUpdate
// every frame, SceneLoaded after every scene load (the very first included, so it must exist
// before the first scene finishes loading), ApplicationPaused / ApplicationResumed on focus and
// pause changes.
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "game/framework/ServiceSlot.h"

namespace wg {

class ApplicationManager : public Behaviour {
    WG_COMPONENT(ApplicationManager)

public:
    // When set, losing focus or pausing also sets the time scale to 0, and resuming sets it to 1.
    // The object is made by code, so this stays false in the game.
    bool isNeedToChangeTimeScale = false;

    // The live manager, or nullptr before start-up and once its object is gone.
    static ApplicationManager* GetInstance();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    void Paused();
    void Resumed();

    int _sceneLoadedCallback = 0;
    static inline ServiceSlot<ApplicationManager> s_instance{"ApplicationManager.instance"};
};

} // namespace wg
