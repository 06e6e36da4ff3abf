#pragma once
// Coins picked up on a bonus level are kept only if it is won: each pick-up is counted in the
// stored "lvl.b.r.c", a win clears the count, and the next reset takes the counted coins back. The
// count is stored, so quitting in the middle of a bonus level does not keep its coins either.
//
// A negative stored count reads as 0: it can never pay coins.
#include <glm/glm.hpp>

#include "game/framework/BaseSingleton.h"

namespace wg {

class BonusLevelCoinsResetorManager : public BaseSingleton<BonusLevelCoinsResetorManager> {
    WG_COMPONENT(BonusLevelCoinsResetorManager)

public:
    BonusLevelCoinsResetorManager() = default;
    BonusLevelCoinsResetorManager(const BonusLevelCoinsResetorManager& other) : BaseSingleton(other) {}

    // Every pick-up counts one, whatever its coin count.
    void OnRequestInGameCoinPickUpAnimation(glm::vec3 position, int count);
    void OnGameSucceed();
    // Takes the counted coins back and clears the count, in one commit.
    void OnAfterGenerationPostReset();

    static int32_t GetPendingCoinsCount();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace wg
