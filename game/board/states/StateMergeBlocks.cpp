/*
 * Plays out the cached merge batches and decides when the phase is over. A routine starts the
 * batches with pauses between them, each started jelly raises targetMergesCount, and each finish
 * callback raises currentMergesCount. Once all batches have started and the counts meet, a delayed
 * change to booster activation is scheduled. Rocket hits join the same counts. Callbacks can
 * arrive late, so they carry the generation they were created in and are dropped when it no longer
 * matches.
 */
#include "game/board/states/StateMergeBlocks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/physics/Plane.h"
#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/board/IGoalCounterLookup.h"
#include "game/presentation/ActiveCameraReference.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyView.h"

namespace wg {

using State = JellyBlocksController::StateMergeBlocks;

void State::OnEnter() {
    // Raised on entry and on exit: a first phase runs as 1, leaving makes it 2, and the next phase
    // runs as 3, so a callback holding 1 can never match again.
    ++_generation;
    targetMergesCount = 0;
    currentMergesCount = 0;
    _isRunning = true;
    _allBatchesStarted = false;
    _isTransitionScheduled = false;
    _rocketTargets.clear();

    const MergeBatches* batches = host.CachedMergeBatches();
    // With nothing to merge, the routine and its delays are skipped and the board moves on
    // directly.
    if (!batches || batches->empty()) {
        _allBatchesStarted = true;
        MoveToBoosterActivationState();
        return;
    }
    _routine = host.StartRoutine(MergeAllJellyViews());
}

void State::OnExit() {
    // Raised before the routine is stopped, so a step still running sees at its next check that
    // its phase is over.
    ++_generation;
    _isRunning = false;
    // The routine may be the caller (a batch's last jelly reporting at once); stopping it lets
    // its current step finish, which checks the generation.
    if (!_routine.IsNull()) host.StopRoutine(_routine);
    _routine = {};
    _rocketTargets.clear();
}

void State::ReserveFor(std::size_t jellies) {
    _members.reserve(jellies);
    _rocketTargets.reserve(jellies);
}

// The board's cache stays as it is while the phase runs (it is recomputed only by slides and
// extension, and leaving this state stops the routine), so the routine reads it in place.
Routine State::MergeAllJellyViews() {
    // Kept in the coroutine's own frame, so after a wait it can be compared with the member, which
    // may have moved on.
    const uint32_t generation = _generation;
    const IGameStaticDataService* data = host.StaticDataService();
    const float delayBeforeMerge = data ? data->DelayBeforeMerge() : 0.0f;
    const float delayBetweenMerge = data ? data->DelayBetweenMerge() : 0.0f;
    co_await WaitForSeconds{delayBeforeMerge};
    const MergeBatches* cached = host.CachedMergeBatches();
    const int batchCount = cached ? static_cast<int>(cached->size()) : 0;
    for (int i = 0; i < batchCount; ++i) {
        if (!IsCurrent(generation)) co_return;
        const MergeBatches* batches = host.CachedMergeBatches();
        if (!batches || i >= static_cast<int>(batches->size())) co_return;
        MergeJellyViewsInBatch(*batches, i);
        // Starting a batch can run callbacks at once, and one of them may have left this state;
        // nothing of the phase may be touched then.
        if (!IsCurrent(generation)) co_return;
        if (i + 1 == batchCount) {
            // Set only after the last batch has started. If a first batch of 3 finishes early, the
            // counts stand at 3 of 3, and only this flag keeps the phase open for the second.
            _allBatchesStarted = true;
            // Needed when the last batch has no jelly left to merge or all its merges finished
            // during the start: no later callback would end the phase.
            TryMoveToBoosterActivationState();
        }
        co_await WaitForSeconds{delayBetweenMerge};
    }
}

void State::MergeJellyViewsInBatch(const MergeBatches& batches, int batchIndex) {
    if (batchIndex < 0 || batchIndex >= static_cast<int>(batches.size())) {
        Log::Error(TextFormat::Concat("StateMergeBlocks: no merge batch ", std::to_string(batchIndex)));
        return;
    }
    const uint32_t generation = _generation;

    // Only jellies still held by a block merge; one already on its way is reported once.
    std::vector<JellyView*>& members = _members;
    // Clearing keeps the capacity that ReserveFor set aside.
    members.clear();
    for (JellyView* jelly : batches[static_cast<std::size_t>(batchIndex)].JellyViews()) {
        if (!jelly) continue;
        // A jelly reserved by a rocket is already counted in targetMergesCount, so the batch
        // leaves it to the rocket.
        if (jelly->CanMerge() &&
            std::find(_rocketTargets.begin(), _rocketTargets.end(), jelly) == _rocketTargets.end()) {
            members.push_back(jelly);
        } else if (jelly->IsMerging()) {
            Log::Error(TextFormat::Concat("Try to merge ", jelly->gameObject().Name(), " several times."));
        }
    }
    if (members.empty()) return;

    const JellyColorType colorType = members.front()->ColorType();
    const int count = static_cast<int>(members.size());
    // Both points are computed once, before any member starts, so the whole batch gathers at one
    // spot however its jellies move.
    const glm::vec3 mergePoint = CalculateMergePoint(members);
    const glm::vec3 flyPoint = FindFlyPoint(colorType);
    // The whole batch is added up front, so a merge that finishes during the loop cannot push the
    // finished count past the target.
    targetMergesCount += count;

    for (int k = 0; k < count; ++k) {
        if (!IsCurrent(generation)) return;
        JellyView::MergeCallback onReach;
        JellyView::MergeCallback onFinish;
        // Only the last member in the list reports for the batch, with the full count: for 4
        // jellies the goals hear once of 4, not four times of 1.
        if (k == count - 1) {
            onReach = [this, generation, colorType, count] {
                if (IsCurrent(generation)) host.onJelliesReachMergePoint.Invoke(colorType, count);
            };
            onFinish = [this, generation, colorType, count] {
                if (!IsCurrent(generation)) return;
                // Goals are told before the finish is counted, so they are up to date when the
                // phase may end. A listener may also leave this state, which
                // OnJellyViewFinishMerge checks again.
                host.onJelliesMerged.Invoke(colorType, count);
                OnJellyViewFinishMerge(generation);
            };
        } else {
            onFinish = [this, generation] { OnJellyViewFinishMerge(generation); };
        }
        // The finish callback is passed as a copy, because a refused merge still has to call it
        // here.
        JellyView& jelly = *members[static_cast<std::size_t>(k)];
        // A refusal (logged by the jelly) still counts as finished, so the phase can end.
        if (!MergeJellyView(jelly, mergePoint, flyPoint, std::move(onReach), onFinish) && onFinish) onFinish();
    }
}

bool State::MergeJellyView(JellyView& jellyView, glm::vec3 mergePoint, glm::vec3 flyPoint,
                           JellyView::MergeCallback onReachMergePoint, JellyView::MergeCallback onFinishMerge) {
    if (!jellyView.CanMerge()) return false;
    return jellyView.Merge(mergePoint, flyPoint, std::move(onReachMergePoint), std::move(onFinishMerge));
}

void State::OnJellyViewFinishMerge(uint32_t generation) {
    if (!IsCurrent(generation)) return;
    ++currentMergesCount;
    TryMoveToBoosterActivationState();
}

void State::TryMoveToBoosterActivationState() {
    if (!_isRunning || !_allBatchesStarted || _isTransitionScheduled) return;
    // Two batches of 3 and 4 plus one rocket hit give a target of 8; the seventh finish still
    // returns here.
    if (currentMergesCount < targetMergesCount) return;
    MoveToBoosterActivationStateWithDelay();
}

void State::MoveToBoosterActivationStateWithDelay() {
    // Blocks a second transition if another finish arrives during the delay.
    _isTransitionScheduled = true;
    const uint32_t generation = _generation;
    const IGameStaticDataService* data = host.StaticDataService();
    const float delay = data ? data->DelayAfterMerge() : 0.0f;
    host.DelayAction(delay, [this, generation] {
        if (IsCurrent(generation)) MoveToBoosterActivationState();
    });
}

void State::MoveToBoosterActivationState() { host.ChangeState(StateKind::ActivateBoosters); }

bool State::IsCurrent(uint32_t generation) const {
    // The state comparison matters because the board can run more than one merge object, each with
    // its own generation counter.
    return _isRunning && generation == _generation && host.CurrentState() == this;
}

glm::vec3 State::CalculateMergePoint(const std::vector<JellyView*>& jellyViews) {
    glm::vec3 sum(0.0f);
    int count = 0;
    for (const JellyView* jelly : jellyViews) {
        if (!jelly) continue;
        sum += jelly->GetPosition();
        ++count;
    }
    if (count == 0) return glm::vec3(0.0f);
    // Jellies at x 0, 1 and 2 with y and z 0 gather at (1, 2, 0). The count is above zero here, so
    // the division is valid.
    return sum / static_cast<float>(count) + glm::vec3(0.0f, kMergePointHeight, 0.0f);
}

glm::vec3 State::FindFlyPoint(JellyColorType colorType) const {
    const IGoalCounterLookup* lookup = host.gameScreen;
    if (!lookup) return glm::vec3(0.0f);
    const ui::RectTransform* counter = lookup->FindGoalTransformOfColorType(colorType);
    if (!counter) return glm::vec3(0.0f);
    const Camera* camera = ActiveCameraReference::Camera();
    if (!camera) return glm::vec3(0.0f);
    return camera->orthographic ? FindFlyPointInOrthographicCamera(*camera, *counter)
                                : FindFlyPointInPerspectiveCamera(*camera, *counter);
}

glm::vec3 State::FindFlyPointInOrthographicCamera(const Camera& camera, const ui::RectTransform& counterTransform) {
    glm::vec3 point = camera.ScreenToWorldPoint(counterTransform.transform().Position());
    // Only x and z of the counter's world position are kept; the height is replaced by the fixed
    // one.
    point.y = kOrthographicFlyHeight;
    return point;
}

glm::vec3 State::FindFlyPointInPerspectiveCamera(const Camera& camera, const ui::RectTransform& counterTransform) {
    const glm::vec3 screen = counterTransform.transform().Position();
    return FindFlyPointOnRay(camera.ScreenPointToRay(glm::vec2(screen.x, screen.y)));
}

glm::vec3 State::FindFlyPointOnRay(const Ray& ray) {
    // A horizontal plane at height 1.3: a ray going straight down from y = 11.3 meets it after 10
    // units.
    const Plane plane(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, kPerspectiveFlyPlaneHeight, 0.0f));
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return glm::vec3(0.0f);
    const glm::vec3 point = ray.GetPoint(enter);
    // A nearly parallel ray can give an infinite or undefined point; it is treated like a miss.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return glm::vec3(0.0f);
    return point;
}

JellyView* State::UseRocketBooster(JellyColorType targetExplodedColorType, float duration) {
    // A rocket armed by an earlier phase reports to this object; the phase running now may be
    // the other merge state's.
    if (host.CurrentState() != this) {
        // The call is handed on at most once, since the object receiving it is itself the current
        // state. If the board is in another kind of state the cast gives null and the rocket gets
        // no target.
        auto* current = dynamic_cast<StateMergeBlocks*>(host.CurrentState());
        return current ? current->UseRocketBooster(targetExplodedColorType, duration) : nullptr;
    }
    if (!_isRunning) return nullptr;
    JellyView* target = FindRocketTarget(targetExplodedColorType);
    if (!target) return nullptr;

    // Reserved at firing, because the jelly can still merge while the rocket flies and a second
    // rocket would otherwise find it.
    _rocketTargets.push_back(target);
    // Counted before arrival, so the finished count cannot reach the target while this hit is
    // outstanding.
    ++targetMergesCount;
    const uint32_t generation = _generation;
    const glm::vec3 mergePoint = target->GetPosition() + glm::vec3(0.0f, kMergePointHeight, 0.0f);
    const glm::vec3 flyPoint = FindFlyPoint(targetExplodedColorType);
    // An infinite or NaN duration becomes 0, so the hit is not left waiting on an unusable delay.
    host.DelayAction(std::isfinite(duration) ? duration : 0.0f,
                     [this, generation, target, mergePoint, flyPoint, targetExplodedColorType] {
                         // Tested before the target is used, so a hit that outlives its phase does
                         // not touch the jelly.
                         if (!IsCurrent(generation)) return;
                         auto onFinish = [this, generation, targetExplodedColorType] {
                             if (!IsCurrent(generation)) return;
                             host.onJelliesMerged.Invoke(targetExplodedColorType, 1);
                             OnJellyViewFinishMerge(generation);
                         };
                         if (!MergeJellyView(*target, mergePoint, flyPoint, nullptr, onFinish)) {
                             // Gone before the rocket arrived: nothing merged, but the hit is
                             // over and must not hold the phase open.
                             if (target->IsMerging())
                                 Log::Error(TextFormat::Concat("Try to merge ", target->gameObject().Name(),
                                                               " several times."));
                             // Only the finish is counted; onJelliesMerged stays silent, so no
                             // goal goes down for a jelly this rocket did not merge.
                             OnJellyViewFinishMerge(generation);
                         }
                     });
    return target;
}

JellyView* State::FindRocketTarget(JellyColorType colorType) const {
    const MergeBatches* batches = host.CachedMergeBatches();
    JellyView* found = nullptr;
    host.PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) {
        // The visitor has no way to stop the walk, so once a target is found the remaining blocks
        // are passed over here.
        if (found || !block.HasAnyJelly()) return;
        const int count = block.GetJelliesCount();
        for (int i = 0; i < count && !found; ++i) {
            JellyView* jelly = block.FindJellyViewAt(i);
            if (!jelly || jelly->ColorType() != colorType || !jelly->CanMerge()) continue;
            if (std::find(_rocketTargets.begin(), _rocketTargets.end(), jelly) != _rocketTargets.end()) continue;
            // Jellies in a cached batch belong to that batch, even one not started yet; taking one
            // would shrink the batch.
            const bool inBatch = batches && std::any_of(batches->begin(), batches->end(), [jelly](const auto& batch) {
                                     return batch.Contains(jelly);
                                 });
            if (!inBatch) found = jelly;
        }
    });
    return found;
}

} // namespace wg
