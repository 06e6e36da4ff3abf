/*
 * Runs one slide of a line from grab to rest. OnEnter fixes the line and its bounds; after that
 * one running distance drives everything. Drag steps add to it, the grid turns by a cell each time
 * it passes half a pitch, and the finish tweens it back to 0. Blocks are placed at their cell
 * centre plus that distance, so the grid must be turned before they are placed. OnExit undoes the
 * slide state, whether or not the finish was reached.
 */
#include "game/board/states/StateSlideBlocks.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/tween/TweenEngine.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

using State = JellyBlocksController::StateSlideBlocks;

void State::OnEnter(JellyBlock& block) {
    ++_generation;
    _isSliding = true;
    _isFinishing = false;
    _onFinish = nullptr;
    slideDistanceFromBlockPivot = 0.0f;
    inputBlock = &block;
    // Must be set before the calls below: the row and column states read their line from this
    // cell.
    blockStartSlideMatrixIndex = host.TryFindMatrixIndexOfJellyBlock(block).value_or(MatrixIndex{});
    slideBounds = CalculateSlideBounds();
    CalculateSlideBlocks(slideBlocks);

    // No block is dirty while the board is ready, so this leaves an empty cache: a slide that
    // never shifts merges nothing.
    host.ClearCachedJellyViewMergeBatches();
    host.CalculateAndCacheDirtyJellyViewMergeBatches();

    for (JellyBlock* b : slideBlocks) NotifyBlockAboutStartSlide(*b);
}

void State::OnExit() {
    ++_generation;
    // The generation has already moved on, so a completion raised by or after this kill no longer
    // matches and does nothing.
    if (_snap.IsActive()) _snap.Kill(tween::KillMode::Stop);
    _snap = {};
    _onFinish = nullptr;
    if (_isSliding) {
        for (JellyBlock* b : slideBlocks) {
            b->FinishApplySlide();
            NotifyBlockAboutFinishSlide(*b);
        }
    }
    _isSliding = false;
    _isFinishing = false;
    slideBlocks.clear();
    inputBlock = nullptr;
}

void State::ApplySlideDelta(float delta) {
    if (!AcceptsSlideInput()) return;
    // A NaN added to the running distance would stay in it through every later step.
    if (!std::isfinite(delta)) {
        Log::Error(TextFormat::Concat("StateSlideBlocks: slide delta ", TextFormat::ToText(delta),
                                      " is not a number; ignored"));
        return;
    }
    slideDistanceFromBlockPivot += delta;
    // The clamped value is stored back, so drag beyond the limit is forgotten and the line follows
    // at once when the finger turns round.
    if (IsAxisLocked()) slideDistanceFromBlockPivot = ClampSlideDistanceOnLockedAxis(slideDistanceFromBlockPivot);

    if (!TryShiftJellyBlockMatrixWhileCan()) {
        ApplySlideToJellyBlocks();
        return;
    }
    // The wobble would read the wrap-around jump as motion.
    for (JellyBlock* b : slideBlocks) b->OnEnterSlidePortal();
    ApplySlideToJellyBlocks();
    for (JellyBlock* b : slideBlocks) b->OnExitSlidePortal();
    RefreshMergeBatchesAfterShift();
}

// The absolute value keeps the lower limit from exceeding the upper one, which std::clamp
// requires. A gap of 0.2 allows -0.1 to 0.1.
float State::ClampSlideDistanceOnLockedAxis(float slideDistance) {
    const float halfGap = std::abs(host.DistanceBetweenJellyBlocks()) * 0.5f;
    return std::clamp(slideDistance, -halfGap, halfGap);
}

// Turns the grid by one cell and takes one pitch off the distance, so the blocks stay where they
// are on screen. With a pitch of 1, a distance of 0.6 is past 0.505: the line moves on one cell
// and the distance becomes -0.4, the same spot seen from the next cell. Turning back would need
// less than -0.505.
bool State::TryShiftJellyBlocksMatrix() {
    const float halfPitch = host.DistBetweenJellyBlockPivots() * 0.5f;
    if (slideDistanceFromBlockPivot < -halfPitch - kShiftTolerance) {
        ShiftJellyBlocksOnNegativeSlideDelta();
        slideDistanceFromBlockPivot += host.DistBetweenJellyBlockPivots();
        return true;
    }
    if (slideDistanceFromBlockPivot > halfPitch + kShiftTolerance) {
        ShiftJellyBlocksOnPositiveSlideDelta();
        slideDistanceFromBlockPivot -= host.DistBetweenJellyBlockPivots();
        return true;
    }
    return false;
}

// Repeats the single shift until the distance is within half a pitch plus the tolerance. With a
// pitch of 1, 2.3 goes to 1.3 and then 0.3, two shifts in one step.
bool State::TryShiftJellyBlockMatrixWhileCan() {
    const float pitch = host.DistBetweenJellyBlockPivots();
    // Without a positive pitch a shift never brings the distance back, and the loop would not end.
    if (!(pitch > 0.0f) || slideBlocks.empty()) return false;
    bool shifted = false;
    // A drag of many line lengths in one step: whole turns of the line change nothing but the
    // dirty flags, so drop them and keep one turn for the flags.
    const float lineLength = pitch * static_cast<float>(slideBlocks.size());
    if (std::abs(slideDistanceFromBlockPivot) > 2.0f * lineLength) {
        // fmod keeps the sign. For five blocks at pitch 1, 12 becomes 2; five shifts bring each
        // block back to its cell, and the loop below makes the two that are left.
        slideDistanceFromBlockPivot = std::fmod(slideDistanceFromBlockPivot, lineLength);
        for (std::size_t i = 0; i < slideBlocks.size(); ++i) ShiftJellyBlocksOnPositiveSlideDelta();
        shifted = true;
    }
    while (TryShiftJellyBlocksMatrix()) shifted = true;
    return shifted;
}

void State::ApplySlideToJellyBlocks() {
    for (JellyBlock* b : slideBlocks) {
        const std::optional<MatrixIndex> cell = host.TryFindMatrixIndexOfJellyBlock(*b);
        // A block that no longer has a cell has no centre to be placed from, so it is left where
        // it is.
        if (!cell) continue;
        ApplySlideToJellyBlock(*b, host.CalculateLocalPositionForJellyBlock(*cell));
    }
}

void State::RefreshMergeBatchesAfterShift() {
    host.ResetAllJellyViewsMaterial();
    // Comes before the recalculation, which replaces the cached batches: afterwards nothing would
    // tell which views to unhighlight.
    if (const MergeBatches* previous = host.CachedMergeBatches()) host.NonHighlightJellyViewsInMergeBatches(*previous);
    host.CalculateAndCacheDirtyJellyViewMergeBatches();
    // Only now, since the calculation above works from these flags.
    host.SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    if (const MergeBatches* current = host.CachedMergeBatches()) host.HighlightJellyViewsInMergeBatches(*current);
}

void State::AnimateSlideBlocksToPivots(tween::Callback onFinish) {
    if (!AcceptsSlideInput()) return;
    _isFinishing = true;
    _onFinish = std::move(onFinish);
    const float from = slideDistanceFromBlockPivot;
    const uint32_t generation = _generation;
    tween::TweenHandle glide = host.Tweens()
                                   .FromTo<float>(
                                       host.GetObjectRef(),
                                       [this](float s) {
                                           slideDistanceFromBlockPivot = s;
                                           ApplySlideToJellyBlocks();
                                       },
                                       from, 0.0f, std::abs(from) / kSnapSpeed)
                                   .SetEase(tween::Ease::InSine);
    _snap = host.Sequence({glide});
    _snap.OnComplete([this, generation] {
        if (generation == _generation) OnFinishSlideBlocksToPivot();
    });
}

void State::OnFinishSlideBlocksToPivot() {
    const uint32_t generation = _generation;
    _snap = {};
    slideDistanceFromBlockPivot = 0.0f;
    // OnExit makes this call again when the state is left, so FinishApplySlide must bear being run
    // twice for one slide.
    for (JellyBlock* b : slideBlocks) b->FinishApplySlide();
    // Asked before onFinish runs, because leaving the state clears inputBlock and the answer would
    // then be false.
    if (IsMatrixShifted()) host.onJellyBlocksMatrixSlided.Invoke();
    // A listener may have cleared or stopped the board; then this slide is over already.
    if (generation != _generation) return;
    // Run from a local: the callback may leave this state, and OnExit would then empty _onFinish
    // while it is still running.
    tween::Callback onFinish = std::move(_onFinish);
    _onFinish = nullptr;
    if (onFinish) onFinish();
}

// Compares only the first and the present cell. A line dragged away and back, or round by a whole
// turn, counts as not moved, and so does a grabbed block that is no longer on the board.
bool State::IsMatrixShifted() const {
    if (!inputBlock) return false;
    const std::optional<MatrixIndex> cell = host.TryFindMatrixIndexOfJellyBlock(*inputBlock);
    return cell && *cell != blockStartSlideMatrixIndex;
}

} // namespace wg
