#pragma once
#include "game/board/states/StateMergeBlocks.h"

namespace wg {

// The merge phase of a freshly built board, before the player may move: every block is marked
// changed and the batches are found across the whole board, then it runs as the merge phase does.
class JellyBlocksController::StateMergeBlocksCheckOnStart final : public StateMergeBlocks {
public:
    static constexpr std::string_view kName = "StateMergeBlocksCheckOnStart";

    using StateMergeBlocks::StateMergeBlocks;

    void OnEnter() override;
    std::string_view Name() const override { return kName; }
};

} // namespace wg
