#pragma once
// The in-game screen, present from the end of every level reset until the level is won, lost or
// left: the goal panel (flown from the middle of the screen to its place after the show time), the
// moves counter and the goal label that pulses until the first touch. It tells the board where
// each colour's counter is, so merged jellies fly to it.
#include "game/board/IGoalCounterLookup.h"
#include "game/ui/CanvasElementInjectable.h"

namespace wg {

class GoalLabelAnimator;
class GoalPanel;
class GoalPanelAnimator;
class GoalsController;
class MovesController;
class MovesCountPanel;

class GameScreen : public CanvasElementInjectable, public IGoalCounterLookup {
    WG_COMPONENT(GameScreen)

public:
    GameScreen() = default;
    GameScreen(const GameScreen& other);

    GoalPanel* goalPanel = nullptr;
    GoalPanelAnimator* goalPanelAnimator = nullptr;
    GoalLabelAnimator* goalLabelAnimator = nullptr;
    MovesCountPanel* movesCountPanel = nullptr;

    GoalPanel* GetGoalPanel() const { return goalPanel; }
    MovesController* GetMovesController() const { return movesController; }
    GoalsController* GetGoalsController() const { return goalsController; }

    // [MovesController, GoalsController]
    std::vector<InjectionType> GetConstructorTypes() const override;
    void Construct(std::span<Behaviour* const> injectableObjects) override;

    ui::RectTransform* FindGoalTransformOfColorType(JellyColorType colorType) const override;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnGameStarted();

protected:
    void Awake() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;

private:
    void HandControllersToPanels();

    MovesController* movesController = nullptr;
    GoalsController* goalsController = nullptr;
};

} // namespace wg
