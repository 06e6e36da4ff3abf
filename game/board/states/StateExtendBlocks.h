#pragma once
#include "game/board/JellyBlocksController.h"
#include "game/board/states/IState.h"

namespace wg {

// Lets the changed blocks' jellies grow into free cells and refills emptied blocks; merges again
// when that changed anything, else the board is ready for the next slide.
//
// Every growing block grows before any block is refilled, so a refill is tested against its
// neighbours as they will be; a block refilled earlier in the pass is seen by later ones. A
// refill tries the provider's patterns in its order and keeps the first that forms no batch with
// the neighbours; when none does, a random one is built untested.
class JellyBlocksController::StateExtendBlocks final : public IState {
public:
    static constexpr std::string_view kName = "StateExtendBlocks";

    explicit StateExtendBlocks(JellyBlocksController& owner) : host(owner) {}

    void OnEnter() override;
    void OnExit() override {}
    std::string_view Name() const override { return kName; }

    // Is any block on the board dirty?
    bool HasBlocksForExtension() const;
    // Dirty blocks that still hold a jelly, row by row, left to right.
    void ExtendBlocks();
    // Dirty blocks without a jelly, in the same order.
    void SpawnNewJellies();
    // A block left without patterns (none on the level) stays empty.
    void SpawnNewJelliesInBlockWithoutMergeBatchesWithOthers(JellyBlock& block);
    void MoveToMergeState();
    void MoveToReadyForSlideState();

    JellyBlocksController& host;
    // Reused by every refill test.
    MergeBatches mergeBatchesForNewJelliesSpawn;

private:
    // After the growth animation (and the pause after it): look for merges among the changed
    // blocks, mark the board clean, merge.
    void OnExtendFinished();

    bool _reportedMissingProvider = false;
};

} // namespace wg
