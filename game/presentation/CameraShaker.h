#pragma once
// Sits on the camera rig; shakes it on request and puts it back at its rest position (local
// origin) whenever a level is set up, so a shake cut short never leaves the view off-centre.
#include "game/ui/Base.h"
#include "game/ui/ShakeSettings.h"

namespace wg {

class CameraShaker : public Base {
    WG_COMPONENT(CameraShaker)

public:
    static constexpr std::string_view kShakeId = "shake";

    // Restarts the shake around the rest position.
    void Shake(const ShakeSettings& settings);
    // Kills every running shake without completing it and returns to the local origin.
    void ResetToRest();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace wg
