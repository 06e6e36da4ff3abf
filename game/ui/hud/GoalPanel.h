#pragma once
// The level's colour goals above the board: one GoalElement per goal (icon and remaining count,
// a tick once reached), laid out by a group. It also tells the merge phase where the counter of a
// colour is, so merged jellies fly to it.
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/board/JellyColorType.h"
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Image;
class RectTransform;
} // namespace ui
class BaseRichText;
class GoalsController;
class IBaseLayoutGroup;

class GoalElement : public Base {
    WG_COMPONENT(GoalElement)

public:
    GoalElement() = default;
    GoalElement(const GoalElement& other) = default;

    BaseRichText* goalText = nullptr;
    ui::Image* goalIcon = nullptr;
    GameObject* completedIcon = nullptr;

    JellyColorType GoalColorType() const { return goalColorType; }
    void SetGoalColorType(JellyColorType colorType) { goalColorType = colorType; }
    int32_t GoalValue() const { return goalValue; }
    bool IsGoalCompleted() const { return goalValue == 0; }

    // Colour, its icon from the game settings' colour list, and the count, without a pop.
    void SetGoal(JellyColorType colorType, int32_t value);
    // A changed count shows and pops; an unchanged one does nothing.
    void UpdateGoal(int32_t value);

private:
    void SetGoalValue(int32_t value);
    void ResetPop();

    int32_t goalValue = 0;
    JellyColorType goalColorType = JellyColorType::nan;
};

class GoalPanel : public Base {
    WG_COMPONENT(GoalPanel)

public:
    GoalPanel() = default;
    GoalPanel(const GoalPanel& other) : Base(other), goalLayoutGroup(other.goalLayoutGroup), goalElements(other.goalElements) {}

    IBaseLayoutGroup* goalLayoutGroup = nullptr;
    std::vector<GoalElement*> goalElements;

    void Construct(GoalsController* goalsController);
    // Follows the goals controller from now on, and shows its goals at once.
    void StartUpdateView();
    void StopUpdateView();
    // The counter of the first active, unreached goal of that colour, or nullptr.
    ui::RectTransform* FindGoalTransformOfColorType(JellyColorType colorType) const;

protected:
    void OnDestroy() override;

private:
    void InitializeGoals();
    void OnGoalChanged();

    GoalsController* _goalsController = nullptr;
    ObjectRef _goalsControllerObject;
    bool _following = false;
};

} // namespace wg
