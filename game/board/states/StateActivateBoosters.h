#pragma once
#include <optional>

#include "game/board/JellyBlocksController.h"
#include "game/board/states/IState.h"
#include "game/presentation/IJellyBooster.h"

namespace wg {

// After each merge phase: the largest batch just merged may earn a booster, granted from a
// certain level on and armed on a jelly still on the board; then on to extension at once.
class JellyBlocksController::StateActivateBoosters final : public IState {
public:
    static constexpr std::string_view kName = "StateActivateBoosters";

    // Largest batches of 3 to 5 jellies earn a rocket, from level 4 on.
    explicit StateActivateBoosters(JellyBlocksController& host);

    void OnEnter() override;
    void OnExit() override {}
    std::string_view Name() const override { return kName; }

    // The kind the largest cached batch earns; none for a size without an entry.
    std::optional<JellyBoosterType> FindBoosterTypeForActivation() const;
    // 0 when nothing is cached.
    int CalculateMergeBatchMaxSize() const;
    // The player's level number is at least the kind's first level.
    bool IsLevelReachedForBooster(JellyBoosterType boosterType) const;
    // A random jelly of the first dirty block that still has one, else of the first block with
    // any; nullptr on a board without jellies. Draws from the gameplay stream.
    JellyView* FindJellyViewForBoosterActivation() const;
    void MoveToExtendBlocksState();

    JellyBlocksController& host;

private:
    static JellyView* PickRandomJelly(JellyBlock& block);
};

} // namespace wg
