#pragma once
// The merge phase: resolves the board's cached batches one after another. Every jelly of a batch
// gathers at a point above the batch, flies on to its colour's goal counter and vanishes; the
// board reports each finished batch, which counts the goals down. A rocket fired during the phase
// takes one more jelly of its colour the same way.
//
// Every phase has a generation. Finishes, rocket hits and delayed transitions of an earlier phase
// (cut short by Clear or DisableActions, or simply late) are ignored, and the phase ends only
// once every batch has started and every merge it started has finished; then, after
// DelayAfterMerge, the board goes on to booster activation.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyColorType.h"
#include "game/board/states/IState.h"
#include "game/presentation/IJellyBooster.h"
#include "game/presentation/JellyView.h"

namespace wg {

class Camera;
struct Ray;
namespace ui {
class RectTransform;
}

class JellyBlocksController::StateMergeBlocks : public IState, public IBoosterMergeState {
public:
    static constexpr std::string_view kName = "StateMergeBlocks";
    // Jellies gather this high above their batch.
    static constexpr float kMergePointHeight = 2.0f;
    // Height of the flight to a counter seen through an orthographic camera.
    static constexpr float kOrthographicFlyHeight = 2.0f;
    // Height of the plane a perspective camera's counter ray is cut with.
    static constexpr float kPerspectiveFlyPlaneHeight = 1.3f;

    explicit StateMergeBlocks(JellyBlocksController& owner) : host(owner) {}

    void OnEnter() override;
    // Ends the phase's generation: nothing it started reports any more.
    void OnExit() override;
    std::string_view Name() const override { return kName; }

    // Runs the board's cached batches with their delays; a routine on the board, so Clear and
    // DisableActions stop it.
    Routine MergeAllJellyViews();
    // Room for a phase over this many jellies, so a phase allocates nothing.
    void ReserveFor(std::size_t jellies);
    // Starts every member of the batch that its block still holds. A member already merging is
    // not merged again (logged "Try to merge <name> several times."); members not merged are not
    // counted, so no jelly counts towards a goal twice.
    void MergeJellyViewsInBatch(const MergeBatches& batches, int batchIndex);
    // Starts the jelly's merge when it can merge; returns whether it did.
    bool MergeJellyView(JellyView& jellyView, glm::vec3 mergePoint, glm::vec3 flyPoint,
                        JellyView::MergeCallback onReachMergePoint, JellyView::MergeCallback onFinishMerge);
    // Average world position of the jellies, kMergePointHeight higher; zero for none.
    static glm::vec3 CalculateMergePoint(const std::vector<JellyView*>& jellyViews);
    // Where merged jellies of the colour fly: the colour's goal counter seen from the active
    // camera. The zero vector means no flight to a counter (no counter, no camera, or a counter
    // ray that never meets the fly plane).
    glm::vec3 FindFlyPoint(JellyColorType colorType) const;
    static glm::vec3 FindFlyPointInOrthographicCamera(const Camera& camera, const ui::RectTransform& counterTransform);
    static glm::vec3 FindFlyPointInPerspectiveCamera(const Camera& camera, const ui::RectTransform& counterTransform);
    // Where the ray meets the plane y = kPerspectiveFlyPlaneHeight; zero when it runs parallel to
    // it or away from it.
    static glm::vec3 FindFlyPointOnRay(const Ray& ray);

    // A rocket of this colour fired: reserves the first jelly of the colour that can merge, is in
    // no cached batch and no other rocket has taken, and merges it `duration` seconds later (when
    // the rocket arrives). Returns it, or nullptr when there is none (nothing is counted then).
    // Outside a merge phase nothing is taken.
    JellyView* UseRocketBooster(JellyColorType targetExplodedColorType, float duration) override;

    bool IsRunning() const { return _isRunning; }
    bool AreAllBatchesStarted() const { return _allBatchesStarted; }
    uint32_t Generation() const { return _generation; }

    // Jelly merges started and finished in this phase.
    int32_t targetMergesCount = 0;
    int32_t currentMergesCount = 0;
    JellyBlocksController& host;

protected:
    void OnJellyViewFinishMerge(uint32_t generation);
    // The phase may end: every batch started and every started merge finished.
    void TryMoveToBoosterActivationState();
    void MoveToBoosterActivationStateWithDelay();
    void MoveToBoosterActivationState();

private:
    // This object is the board's current state and the phase it runs is `generation`.
    bool IsCurrent(uint32_t generation) const;
    JellyView* FindRocketTarget(JellyColorType colorType) const;

    // Reserved by this phase's rockets, so no two rockets take the same jelly.
    std::vector<JellyView*> _rocketTargets;
    // The members of the batch being started.
    std::vector<JellyView*> _members;
    RoutineHandle _routine;
    uint32_t _generation = 0;
    bool _isRunning = false;
    bool _allBatchesStarted = false;
    bool _isTransitionScheduled = false;
};

} // namespace wg
