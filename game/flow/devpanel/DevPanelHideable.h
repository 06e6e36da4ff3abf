#pragma once
// A scene object that steps aside while the developer panel pauses the game: active objects go
// inactive at the pause and come back at the resume; objects already inactive stay so.
#include "game/ui/Base.h"

namespace wg {

class DevPanelHideable : public Base {
    WG_COMPONENT(DevPanelHideable)

public:
    DevPanelHideable() = default;
    DevPanelHideable(const DevPanelHideable& other)
        : Base(other), isNeedActivationAfterPause(false) {}

    bool isNeedActivationAfterPause = false;

    // Listening starts here, not on wake-up, so that inactive objects hear the pause too; it ends
    // when the object is destroyed. Calling it twice listens once.
    void OnSubscribe();
    void OnUnsubsribe();
    void OnDebugPanelRequestPause();
    void OnDebugPanelRequestResume();

protected:
    void OnDestroy() override;
};

} // namespace wg
