#pragma once
// Common part of the two sliding states: the grabbed block, the line it names and how far the line
// has moved from its cell centres. The two kinds differ only in the axis hooks below.
//
// While the finger drags, the grid rotates by one cell whenever the line has moved more than half
// a block pitch, so the grid always says which block is nearest to which cell; a block sticking
// out over an end of the line is shown at the other end by its portal copy. On release the line
// glides onto cell centres and the board goes on to merging.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/TweenTypes.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/MatrixIndex.h"
#include "game/board/SlideBounds.h"
#include "game/board/states/IStatePayload.h"

namespace wg {

class JellyBlocksController::StateSlideBlocks : public IStatePayload<JellyBlock&> {
public:
    // The line glides home at this many board units per second.
    static constexpr float kSnapSpeed = 10.0f;
    // A line shifts only once it is this far past half a pitch, so a drag that stops right at the
    // half way point does not flip between two cells.
    static constexpr float kShiftTolerance = 0.005f;

    explicit StateSlideBlocks(JellyBlocksController& owner) : host(owner) {}

    // The block is on the board (the board's entry points check).
    void OnEnter(JellyBlock& block) override;
    // Drops the snap, the portal copies and the slide state of every block of the line, however
    // the slide ends (snapped, or cut short by Clear or DisableActions).
    void OnExit() override;
    // A drag step, in board units along the line's axis (positive: right, or up). Ignored once the
    // finish was asked, and for a value that is not finite (logged).
    virtual void ApplySlideDelta(float delta);
    // Glides the line back onto cell centres in |s| / kSnapSpeed seconds, then reports a move if
    // the grabbed block changed cell and calls onFinish. Only the first call counts.
    virtual void AnimateSlideBlocksToPivots(tween::Callback onFinish);
    // True from the start of a slide until its finish is asked.
    bool AcceptsSlideInput() const { return _isSliding && !_isFinishing; }
    bool IsFinishing() const { return _isSliding && _isFinishing; }
    // The grabbed block stands in another cell than when the slide began.
    bool IsMatrixShifted() const;

    JellyBlock* inputBlock = nullptr;
    MatrixIndex blockStartSlideMatrixIndex;
    SlideBounds slideBounds;
    std::vector<JellyBlock*> slideBlocks;
    float slideDistanceFromBlockPivot = 0.0f;
    JellyBlocksController& host;

protected:
    virtual SlideBounds CalculateSlideBounds() = 0;
    // Fills `blocks` (kept between slides for its capacity).
    virtual void CalculateSlideBlocks(std::vector<JellyBlock*>& blocks) = 0;
    virtual void NotifyBlockAboutStartSlide(JellyBlock& block) = 0;
    virtual void NotifyBlockAboutFinishSlide(JellyBlock& block) = 0;
    virtual bool IsAxisLocked() = 0;
    virtual void ShiftJellyBlocksOnNegativeSlideDelta() = 0;
    virtual void ShiftJellyBlocksOnPositiveSlideDelta() = 0;
    virtual void ApplySlideToJellyBlock(JellyBlock& block, glm::vec3 pivotPosition) = 0;

    void OnFinishSlideBlocksToPivot();
    // A locked line wiggles by at most half a gap, never far enough to shift.
    float ClampSlideDistanceOnLockedAxis(float slideDistance);
    bool TryShiftJellyBlocksMatrix();
    bool TryShiftJellyBlockMatrixWhileCan();
    void ApplySlideToJellyBlocks();
    // After a shift: the highlight follows the batches the merge phase would now resolve.
    void RefreshMergeBatchesAfterShift();

private:
    tween::Callback _onFinish;
    tween::SequenceHandle _snap;
    // Bumped on every enter and exit, so a snap that outlives its slide finds itself stale.
    uint32_t _generation = 0;
    bool _isSliding = false;
    bool _isFinishing = false;
};

} // namespace wg
