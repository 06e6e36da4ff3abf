#pragma once
// The colour goals of the level being played, counted down as the board reports merged jellies.
// The HUD reads them and listens to onGoalChanged; the refill order reads them to favour the
// colours still needed.
#include <span>
#include <vector>

#include "game/board/JellyColorType.h"
#include "game/flow/LevelGoal.h"
#include "game/framework/Multicast.h"
#include "game/ui/Base.h"

namespace wg {

class JellyBlocksController;

class GoalsController : public Base {
    WG_COMPONENT(GoalsController)

public:
    // Set in the editor; its onJelliesMerged is followed from Awake to OnDestroy.
    JellyBlocksController* blocksController = nullptr;

    Multicast<> onInitialized;
    // A goal's value changed.
    Multicast<> onGoalChanged;

    GoalsController() = default;
    GoalsController(const GoalsController& other) : Base(other), blocksController(other.blocksController) {}

    // The level's goals in its order. The controller counts its own copies, so a level record
    // reused by a restart starts from its designed values again.
    const std::vector<LevelGoal>& Goals() const { return _goals; }
    void SetGoals(std::span<const LevelGoal> levelGoals);

    void OnJelliesMerged(JellyColorType colorType, int value);
    // Takes `value` off the first goal of the colour that is still open (above 0), never below 0:
    // a level listing one colour twice fills the second goal once the first is done. A colour
    // without an open goal changes nothing and raises nothing.
    void DecreaseGoal(JellyColorType colorType, int value);
    // True when every goal is at or below 0, and for a level without goals.
    bool IsAllGoalsReached() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<LevelGoal> _goals;
    JellyBlocksController* _subscribedBoard = nullptr;
};

} // namespace wg
