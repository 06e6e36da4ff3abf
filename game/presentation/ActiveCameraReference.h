#pragma once
// Publishes the scene's active camera to code that maps between screen and world (the flight of
// merged jellies to their goal counter). The camera enabled last wins.
#include "engine/core/Behaviour.h"

namespace wg {

class Camera;

class ActiveCameraReference : public Behaviour {
    WG_COMPONENT(ActiveCameraReference)

public:
    // The camera registered last, or nullptr when none registered or it was destroyed since.
    static wg::Camera* Camera();

protected:
    void OnEnable() override;
};

} // namespace wg
