/*
 * Turns the result of a finished merge phase into at most one armed booster, then hands the board
 * on to block extension. The size of the largest cached batch picks the kind, the player's level
 * gates it, and a jelly still on the board is chosen to carry it. The choice reads the board's
 * cached batches and the blocks' dirty flags, so both must still be as the merge left them on
 * entry.
 */
#include "game/board/states/StateActivateBoosters.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/flow/LevelsManager.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyView.h"

namespace wg {
namespace {

struct BatchBooster {
    int batchSize;
    JellyBoosterType kind;
};
// Sizes match exactly: with batches of 3 and 6 the largest is 6, which has no entry, so nothing is
// earned.
constexpr BatchBooster kBoosterForBatchSize[] = {
    {3, JellyBoosterType::Rocket}, {4, JellyBoosterType::Rocket}, {5, JellyBoosterType::Rocket}};

struct BoosterLevel {
    JellyBoosterType kind;
    int firstLevel;
};
constexpr BoosterLevel kFirstLevelOfBooster[] = {{JellyBoosterType::Rocket, 4}};

} // namespace

JellyBlocksController::StateActivateBoosters::StateActivateBoosters(JellyBlocksController& board) : host(board) {}

void JellyBlocksController::StateActivateBoosters::OnEnter() {
    const std::optional<JellyBoosterType> kind = FindBoosterTypeForActivation();
    // The level is tested before a jelly is picked, so a rocket earned on level 3 draws nothing
    // from the gameplay stream.
    if (kind && IsLevelReachedForBooster(*kind)) {
        if (JellyView* jelly = FindJellyViewForBoosterActivation()) {
            IJellyBooster* booster = jelly->FindBooster(*kind);
            // The merge object, not the start-of-level one: later phases count their hits there.
            auto* mergeState = dynamic_cast<IBoosterMergeState*>(host.FindState(StateKind::MergeBlocks));
            if (!booster)
                Log::Error("StateActivateBoosters: the chosen jelly carries no booster of the earned kind.");
            else if (!mergeState)
                Log::Error("StateActivateBoosters: the board's merge state cannot serve boosters; none is armed.");
            else if (!booster->IsReadyForUse())
                booster->MakeReadyForUse(mergeState);
        }
    }
    // Reached on every path, errors included; otherwise the board would stay in this state.
    MoveToExtendBlocksState();
}

std::optional<JellyBoosterType> JellyBlocksController::StateActivateBoosters::FindBoosterTypeForActivation() const {
    const int size = CalculateMergeBatchMaxSize();
    for (const BatchBooster& entry : kBoosterForBatchSize)
        if (entry.batchSize == size) return entry.kind;
    return std::nullopt;
}

int JellyBlocksController::StateActivateBoosters::CalculateMergeBatchMaxSize() const {
    const MergeBatches* batches = host.CachedMergeBatches();
    int maxSize = 0;
    if (batches)
        for (const JellyViewMergeBatch& batch : *batches) maxSize = std::max(maxSize, batch.Count());
    return maxSize;
}

bool JellyBlocksController::StateActivateBoosters::IsLevelReachedForBooster(JellyBoosterType boosterType) const {
    // A kind without an entry here counts as locked on every level.
    for (const BoosterLevel& entry : kFirstLevelOfBooster)
        if (entry.kind == boosterType) return LevelsManager::GetLevel() >= entry.firstLevel;
    return false;
}

JellyView* JellyBlocksController::StateActivateBoosters::FindJellyViewForBoosterActivation() const {
    JellyBlock* chosen = nullptr;
    // The callback cannot end the walk, so the null test is what keeps the first match.
    host.PerformActionOnEachJellyBlockInMatrix([&chosen](JellyBlock& block) {
        if (!chosen && block.DirtyForMergeOrExtension() && block.HasAnyJelly()) chosen = &block;
    });
    // The merge may have emptied every dirty block, so unchanged blocks are considered too.
    if (!chosen)
        host.PerformActionOnEachJellyBlockInMatrix([&chosen](JellyBlock& block) {
            if (!chosen && block.HasAnyJelly()) chosen = &block;
        });
    return chosen ? PickRandomJelly(*chosen) : nullptr;
}

JellyView* JellyBlocksController::StateActivateBoosters::PickRandomJelly(JellyBlock& block) {
    const int count = block.GetJelliesCount();
    // Returning here keeps an empty range from reaching the random draw.
    if (count <= 0) return nullptr;
    return block.FindJellyViewAt(Random::Gameplay().Range(0, count));
}

void JellyBlocksController::StateActivateBoosters::MoveToExtendBlocksState() { host.ChangeState(StateKind::ExtendBlocks); }

} // namespace wg
