/*
 * Shows the level's goals as a row of counters and keeps them in step with a GoalsController.
 * Construct stores the controller, StartUpdateView subscribes and draws, and StopUpdateView ends
 * the subscription. The controller's onInitialized rebuilds the whole row, while onGoalChanged
 * only refreshes the counts. Goals and elements are paired by index.
 */
#include "game/ui/hud/GoalPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GoalsController.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "game/ui/layout/LayoutGroups.h"
#include "game/ui/layout/TextHolders.h"

namespace wg {

void GoalElement::SetGoal(JellyColorType colorType, int32_t value) {
    goalColorType = colorType;
    if (goalIcon) {
        // Cleared first, so a colour without an entry in the settings does not keep the icon of
        // the goal shown before.
        goalIcon->spriteName.clear();
        if (const GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>())
            for (const ColorMaterial& entry : settings->colorSettings.colorMaterials)
                if (entry.colorType == colorType) {
                    goalIcon->spriteName = entry.icon;
                    break;
                }
    }
    ResetPop();
    SetGoalValue(value);
}

void GoalElement::SetGoalValue(int32_t value) {
    goalValue = value;
    // At zero the number gives way to the completed icon; SetGoal may bring both back for a new
    // level.
    if (goalText) goalText->SetText(value == 0 ? std::string() : std::to_string(value));
    if (completedIcon) completedIcon->SetActive(value == 0);
}

void GoalElement::UpdateGoal(int32_t value) {
    if (value == goalValue) return;
    SetGoalValue(value);
    // A pop still running from the last change is ended first, so quick changes each start from
    // scale 1.
    ResetPop();
    if (goalText)
        goalText->Sequence({goalText->Scale(1.2f, 0.1f).SetEase(tween::Ease::OutSine),
                            goalText->Scale(1.0f, 0.1f).SetEase(tween::Ease::InSine)});
}

void GoalElement::ResetPop() {
    if (!goalText) return;
    goalText->KillSequences();
    goalText->SetScale(1.0f);
}

void GoalPanel::Construct(GoalsController* goalsController) {
    // Must run before the pointer is replaced, since it unsubscribes from the controller stored so
    // far.
    StopUpdateView();
    _goalsController = goalsController;
    _goalsControllerObject = goalsController ? goalsController->GetObjectRef() : ObjectRef();
}

void GoalPanel::StartUpdateView() {
    if (!_goalsController || !_goalsControllerObject.IsAlive()) return;
    // Repeated calls redraw the goals but subscribe once.
    if (!_following) {
        _goalsController->onInitialized.Subscribe<&GoalPanel::InitializeGoals>(this);
        _goalsController->onGoalChanged.Subscribe<&GoalPanel::OnGoalChanged>(this);
        _following = true;
    }
    InitializeGoals();
}

void GoalPanel::StopUpdateView() {
    if (!_following) return;
    _following = false;
    // A destroyed controller must not be touched through the raw pointer; clearing the flag is
    // enough then.
    if (!_goalsControllerObject.IsAlive()) return;
    _goalsController->onInitialized.Unsubscribe<&GoalPanel::InitializeGoals>(this);
    _goalsController->onGoalChanged.Unsubscribe<&GoalPanel::OnGoalChanged>(this);
}

void GoalPanel::OnDestroy() { StopUpdateView(); }

void GoalPanel::InitializeGoals() {
    const std::vector<LevelGoal>& goals = _goalsController->Goals();
    // Activity is settled before the layout collects its children, because FindChildrenElements
    // takes active ones only. With 2 goals and 3 elements, the third is hidden and takes no room.
    for (std::size_t i = 0; i < goalElements.size(); ++i)
        if (goalElements[i]) goalElements[i]->gameObject().SetActive(i < goals.size());
    for (std::size_t i = 0; i < std::min(goals.size(), goalElements.size()); ++i)
        if (goalElements[i]) goalElements[i]->SetGoal(goals[i].colorType, goals[i].value);
    if (goalLayoutGroup) {
        goalLayoutGroup->FindChildrenElements();
        goalLayoutGroup->UpdateLayout();
    }
}

void GoalPanel::OnGoalChanged() {
    const std::vector<LevelGoal>& goals = _goalsController->Goals();
    for (std::size_t i = 0; i < std::min(goals.size(), goalElements.size()); ++i)
        if (goalElements[i]) goalElements[i]->UpdateGoal(goals[i].value);
}

ui::RectTransform* GoalPanel::FindGoalTransformOfColorType(JellyColorType colorType) const {
    for (GoalElement* element : goalElements) {
        if (!element || !element->gameObject().ActiveSelf() || element->IsGoalCompleted()) continue;
        if (element->GoalColorType() == colorType) return ui::RectTransform::Of(element->gameObject());
    }
    return nullptr;
}

} // namespace wg
