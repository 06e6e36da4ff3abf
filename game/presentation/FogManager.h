#pragma once
// Applies the game's scene fog from FogSettings each time the game state is entered.
#include "game/ui/Base.h"

namespace wg {

struct FogSettings;

class FogManager : public Base {
    WG_COMPONENT(FogManager)

public:
    FogManager() = default;
    FogManager(const FogManager& other) = default;

    // Set on the scene object; when left empty, the loaded FogSettings asset is used.
    const FogSettings* settings = nullptr;

    // Writes settings.gameFog into the scene fog.
    void ApplyGameFog();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEnterGameState() { ApplyGameFog(); }
};

} // namespace wg
