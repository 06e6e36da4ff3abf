/*
 * Fills the gaps that merging left: dirty blocks with jellies grow, dirty blocks without are
 * rebuilt from colour patterns, and after a delay the board looks for new merges. The dirty marks
 * drive the whole pass, so they are cleared only once the new batches are cached. The cycle ends
 * when a pass finds no dirty block and hands the board back to the player.
 */
#include "game/board/states/StateExtendBlocks.h"

#include "engine/core/Log.h"
#include "game/board/IColorMatrixProvider.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

void JellyBlocksController::StateExtendBlocks::OnEnter() {
    if (!HasBlocksForExtension()) {
        MoveToReadyForSlideState();
        return;
    }
    ExtendBlocks();
    SpawnNewJellies();

    const IGameStaticDataService* service = host.StaticDataService();
    // Without the data service the delay is 0, but the follow-up still goes through DelayAction.
    const float delay = service ? service->ExtendAnimationDuration() + service->DelayAfterExtend() : 0.0f;
    // On the board, so that its Clear and DisableActions cancel it.
    host.DelayAction(delay, [this] { OnExtendFinished(); });
}

bool JellyBlocksController::StateExtendBlocks::HasBlocksForExtension() const {
    bool any = false;
    host.PerformActionOnEachJellyBlockInMatrix([&any](JellyBlock& block) { any = any || block.DirtyForMergeOrExtension(); });
    return any;
}

void JellyBlocksController::StateExtendBlocks::ExtendBlocks() {
    host.PerformActionOnEachJellyBlockInMatrix([](JellyBlock& block) {
        if (block.DirtyForMergeOrExtension() && block.HasAnyJelly()) block.ExtendJellies();
    });
}

void JellyBlocksController::StateExtendBlocks::SpawnNewJellies() {
    host.PerformActionOnEachJellyBlockInMatrix([this](JellyBlock& block) {
        if (block.DirtyForMergeOrExtension() && !block.HasAnyJelly()) SpawnNewJelliesInBlockWithoutMergeBatchesWithOthers(block);
    });
}

void JellyBlocksController::StateExtendBlocks::SpawnNewJelliesInBlockWithoutMergeBatchesWithOthers(JellyBlock& block) {
    IColorMatrixProvider* provider = host.ColorMatrixProvider().get();
    if (!provider) {
        // The flag is never reset, so the error is logged once per state object, not once per
        // emptied block.
        if (!_reportedMissingProvider) {
            _reportedMissingProvider = true;
            Log::Error("StateExtendBlocks: the board has no refill pattern provider; emptied blocks stay empty.");
        }
        return;
    }
    // Rewinding gives each block the full list of patterns, not just those the previous block left
    // over.
    provider->StartOver();
    do {
        const ColorMatrix* matrix = provider->ProvideNextColorMatrix();
        if (!matrix) break;
        // The block may still hold the pattern rejected in the last round, so it is emptied before
        // the next is built.
        block.Clear();
        block.Build(*matrix);
        // The list is shared by all tests; a batch left from a rejected pattern would make the
        // next one look rejected too.
        mergeBatchesForNewJelliesSpawn.clear();
        host.FindUncombinedMergeBatchesAroundBlock(block, mergeBatchesForNewJelliesSpawn);
        if (mergeBatchesForNewJelliesSpawn.empty()) {
            block.AnimateJelliesShow();
            return;
        }
    } while (provider->HasNextColorMatrix());

    const ColorMatrix* fallback = provider->ProvideRandomColorMatrix();
    // Without any pattern the block stays as the merges left it: built, and empty.
    if (!fallback) return;
    // Clears away the last rejected pattern before the random one goes in.
    block.Clear();
    block.Build(*fallback);
    block.AnimateJelliesShow();
}

void JellyBlocksController::StateExtendBlocks::OnExtendFinished() {
    // A board that moved on meanwhile (rebuilt, say) has nothing of this pass left to merge.
    if (host.CurrentStateKind() != StateKind::ExtendBlocks) return;
    // Order matters: the search works on the changed blocks, so the marks must outlast it. If it
    // finds nothing, the merge state passes straight to boosters, size 0 earns none, and the next
    // extension sees a clean board and returns to ReadyForSlide.
    host.CalculateAndCacheDirtyJellyViewMergeBatches();
    host.SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    MoveToMergeState();
}

void JellyBlocksController::StateExtendBlocks::MoveToMergeState() { host.ChangeState(StateKind::MergeBlocks); }

void JellyBlocksController::StateExtendBlocks::MoveToReadyForSlideState() { host.ChangeState(StateKind::ReadyForSlide); }

} // namespace wg
