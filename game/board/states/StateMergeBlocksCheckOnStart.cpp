#include "game/board/states/StateMergeBlocksCheckOnStart.h"

namespace wg {

// The whole board is new, so every block counts as changed; the blocks stay dirty, so the
// extension that follows looks at all of them once.
void JellyBlocksController::StateMergeBlocksCheckOnStart::OnEnter() {
    host.SetIsAllJellyBlocksDirtyForMergeOrExtension(true);
    host.ClearCachedJellyViewMergeBatches();
    host.CalculateAndCacheDirtyJellyViewMergeBatches();
    StateMergeBlocks::OnEnter();
}

} // namespace wg
