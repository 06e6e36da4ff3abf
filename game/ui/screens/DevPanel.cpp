/*
 * Builds a grid of level buttons and routes taps on the panel to the level, coin and pause
 * managers. Awake wires the fixed buttons and records where the scroll content rests; Start spawns
 * the grid, and each show refreshes the pause state and scrolls back to that rest position. Level
 * buttons hold no pointer to the panel: they close it through the same global hide event the panel
 * subscribes to.
 */
#include "game/ui/screens/DevPanel.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/devpanel/DevPanelManager.h"
#include "game/framework/Events.h"
#include "game/ui/buttons/BaseButton.h"

namespace wg {
namespace {

// The panel's button fields are plain Base pointers. A null field or one that is not a BaseButton
// gives null here, and Awake then leaves it unwired.
BaseButton* AsButton(Base* base) { return dynamic_cast<BaseButton*>(base); }

} // namespace

void DevPanel::Awake() {
    CanvasElement::Awake();
    // Recorded before any scrolling can move the content, since ResetLevelButtonsScrollView
    // returns to this value.
    if (levelButtonScrollView) _contentRestY = levelButtonScrollView->GetAnchoredPositionY();
    if (BaseButton* b = AsButton(pauseGameButton)) b->onClick.Subscribe<&DevPanel::Click_PauseGame>(this);
    if (BaseButton* b = AsButton(resumeGameButton)) b->onClick.Subscribe<&DevPanel::Click_ResumeGame>(this);
    if (BaseButton* b = AsButton(closeButton)) b->onClick.Subscribe<&DevPanel::Click_Close>(this);
}

void DevPanel::Start() {
    CanvasElement::Start();
    SpawnLevelButtons();
}

void DevPanel::Subscribe() {
    Events::RequestDebugPanelShow.Subscribe<&CanvasElement::Show>(this);
    Events::RequestDebugPanelHide.Subscribe<&CanvasElement::Hide>(this);
}

void DevPanel::Unsubscribe() {
    Events::RequestDebugPanelShow.Unsubscribe<&CanvasElement::Show>(this);
    Events::RequestDebugPanelHide.Unsubscribe<&CanvasElement::Hide>(this);
}

void DevPanel::OnStartShowing() {
    // Covers a show that comes before Start, or an earlier spawn that produced no buttons.
    if (_spawned == 0) SpawnLevelButtons();
    ShowStopResumeGameButtons();
    ResetLevelButtonsScrollView();
}

void DevPanel::SpawnLevelButtons() {
    // `_spawned` makes repeated calls harmless, so both Start and OnStartShowing may ask for the
    // grid.
    if (_spawned > 0 || !levelButtonTemplate || !levelButtonScrollView) return;
    const int n = LevelsManager::GetLevelsCount();
    const int r = buttonsInRow > 0 ? buttonsInRow : 1;
    World& world = gameObject().GetWorld();
    for (int k = 0; k < n; ++k) {
        GameObject& copy = world.Instantiate(*levelButtonTemplate, &levelButtonScrollView->transform());
        copy.SetName("Level" + std::to_string(k + 1)); // found by name in tools and tests
        copy.SetActive(true);
        auto* button = copy.GetComponent<DevPanelLevelButton>();
        if (!button) break;
        button->SetScale(1.0f);
        button->SetLocalRotation(glm::vec3(0.0f));
        const int column = k % r;
        const int row = k / r;
        // Subtracting half the row's span centres the columns on x = 0. With 5 in a row and
        // offset.x = 170, column 0 sits at -340, column 2 at 0 and column 4 at 340.
        button->SetAnchoredPosition({offset.x * static_cast<float>(column) - offset.x * static_cast<float>(r - 1) * 0.5f,
                                     offset.y * static_cast<float>(row)});
        button->SetLevel(k);
        ++_spawned;
    }
    // Rounds up so a partly filled row counts: 12 levels at 5 in a row give (12 + 4) / 5 = 3 rows.
    // With offset.y = -120 the height is -(3.5) * -120 = 420; the minus sign turns the downward
    // step into a positive height.
    const int rows = (n + r - 1) / r;
    levelButtonScrollView->SetRectHeight(-(static_cast<float>(rows) + 0.5f) * offset.y);
    ResetLevelButtonsScrollView();
}

// Both buttons take their state from one reading, so the two are never active together.
void DevPanel::ShowStopResumeGameButtons() {
    const bool paused = DevPanelManager::IsGamePaused();
    if (resumeGameButton) resumeGameButton->gameObject().SetActive(paused);
    if (pauseGameButton) pauseGameButton->gameObject().SetActive(!paused);
}

void DevPanel::ResetLevelButtonsScrollView() {
    // Back to the first row, where the content was laid out.
    if (levelButtonScrollView) levelButtonScrollView->SetAnchoredPositionY(_contentRestY);
}

// Leaves the panel open, unlike pause and resume, so coins can be added several times in a row.
void DevPanel::Click_AddCoins(int count) {
    if (CoinsManager* coins = CoinsManager::GetInstance()) coins->IncreaseCoinsUtil(count);
}

void DevPanel::Click_Close() { Hide(); }

void DevPanel::Click_PauseGame() {
    if (DevPanelManager* manager = DevPanelManager::GetInstance()) manager->PauseGame();
    Hide();
}

void DevPanel::Click_ResumeGame() {
    if (DevPanelManager* manager = DevPanelManager::GetInstance()) manager->ResumeGame();
    Hide();
}

void DevPanelLevelButton::SetLevel(int levelIndex) {
    // Kept even when no label is found, because the click passes this zero-based index to
    // SelectLevel.
    level = levelIndex;
    ui::Text* label = gameObject().GetComponentInChildren<ui::Text>(true);
    if (!label) return;
    if (LevelsManager::IsBonusLevel(levelIndex))
        label->text = "Bonus";
    else
        label->text = "Level " + std::to_string(LevelsManager::GetLevelConsideringBonusLevels(levelIndex + 1, 1, levelIndex));
}

void DevPanelLevelButton::OnPointerClick(const ui::PointerEventData&) {
    GlobalEvents::RequestClickSound.Call();
    // The hide request goes out before the level is selected.
    Events::RequestDebugPanelHide.Call();
    if (DevPanelManager* manager = DevPanelManager::GetInstance()) manager->SelectLevel(level);
}

void DevPanelCoinsButton::Awake() {
    Base::Awake();
    if (auto* button = gameObject().GetComponent<BaseButton>()) button->onClick.Subscribe<&DevPanelCoinsButton::Click>(this);
}

void DevPanelCoinsButton::Click() {
    if (panel) panel->Click_AddCoins(count);
}

} // namespace wg
