/*
 * Counts the level's colour goals down as the board reports merges. Awake subscribes to the board,
 * each report goes through OnJelliesMerged to DecreaseGoal, and OnDestroy ends the subscription;
 * SetGoals can replace the list at any point between.
 */
#include "game/board/GoalsController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/board/JellyBlocksController.h"
#include "game/flow/VibrationManager.h"

namespace wg {

void GoalsController::Awake() {
    Base::Awake();
    if (!blocksController) {
        Log::Error(
            TextFormat::Concat(gameObject().Name(), ": GoalsController has no board; merged jellies will not count"));
        return;
    }
    blocksController->onJelliesMerged.Subscribe<&GoalsController::OnJelliesMerged>(this);
    _subscribedBoard = blocksController;
}

void GoalsController::OnDestroy() {
    // Uses the board remembered by Awake, not blocksController, which is public and may have been
    // reassigned since.
    if (_subscribedBoard) _subscribedBoard->onJelliesMerged.Unsubscribe<&GoalsController::OnJelliesMerged>(this);
    _subscribedBoard = nullptr;
    Base::OnDestroy();
}

void GoalsController::SetGoals(std::span<const LevelGoal> levelGoals) {
    _goals.assign(levelGoals.begin(), levelGoals.end());
    onInitialized.Invoke();
}

void GoalsController::OnJelliesMerged(JellyColorType colorType, int value) { DecreaseGoal(colorType, value); }

void GoalsController::DecreaseGoal(JellyColorType colorType, int value) {
    if (value < 0) {
        Log::Error(TextFormat::Concat("GoalsController: negative merge count ", std::to_string(value), " for ",
                                      EnumName(colorType), " ignored"));
        return;
    }
    auto goal = std::find_if(_goals.begin(), _goals.end(),
                             [colorType](const LevelGoal& g) { return g.colorType == colorType && g.value > 0; });
    if (goal == _goals.end() || value == 0) return;
    if (VibrationManager* vibration = VibrationManager::GetInstance()) vibration->PlayLightVibration();
    // A merge larger than the goal loses its surplus: 5 jellies on a goal of 3 leave 0, and the
    // other 2 are not passed on to a second goal of that colour.
    goal->value = std::max(0, goal->value - value);
    onGoalChanged.Invoke();
}

bool GoalsController::IsAllGoalsReached() const {
    return std::all_of(_goals.begin(), _goals.end(), [](const LevelGoal& g) { return g.value <= 0; });
}

} // namespace wg
