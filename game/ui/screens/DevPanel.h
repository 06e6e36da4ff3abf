#pragma once
// The developer panel: one button per level of the shipped list, add-coins buttons, pause or
// resume (whichever applies) and close. Shows on RequestDebugPanelShow (the manager's gesture),
// hides on RequestDebugPanelHide and after any of its actions.
//
// Level buttons are spawned once, in order, from `levelButtonTemplate` under the content
// rectangle: button k at column k mod R and row k / R, x = ox * c - ox * (R - 1) / 2 and
// y = oy * r (a negative oy runs the rows downwards), the content as high as the rows and half a
// row more.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/PointerHandlers.h"
#include "game/ui/CanvasElement.h"

namespace wg {

class DevPanel : public CanvasElement {
    WG_COMPONENT(DevPanel)

public:
    DevPanel() = default;
    DevPanel(const DevPanel& other)
        : CanvasElement(other), pauseGameButton(other.pauseGameButton), resumeGameButton(other.resumeGameButton),
          closeButton(other.closeButton), buttonsInRow(other.buttonsInRow), offset(other.offset),
          levelButtonTemplate(other.levelButtonTemplate), levelButtonScrollView(other.levelButtonScrollView) {}

    Base* pauseGameButton = nullptr;  // a button: its click pauses
    Base* resumeGameButton = nullptr; // a button: its click resumes
    Base* closeButton = nullptr;      // a button: its click hides the panel
    int buttonsInRow = 5;
    glm::vec2 offset{170.0f, -120.0f};
    GameObject* levelButtonTemplate = nullptr; // with a DevPanelLevelButton
    Base* levelButtonScrollView = nullptr;     // the content rectangle

    void Subscribe() override;
    void Unsubscribe() override;

    void SpawnLevelButtons();
    void ShowStopResumeGameButtons();
    void ResetLevelButtonsScrollView();
    int LevelButtonCount() const { return _spawned; }

    void Click_AddCoins(int count);
    void Click_Close();
    void Click_PauseGame();
    void Click_ResumeGame();
    void Click_UnlockAllSkins() {}

protected:
    void Awake() override;
    void Start() override;
    void OnStartShowing() override;

private:
    int _spawned = 0;
    float _contentRestY = 0.0f;
};

// One level of the developer panel: its label names the level, a tap plays it.
class DevPanelLevelButton : public Base, public ui::IPointerClickHandler {
    WG_COMPONENT(DevPanelLevelButton)

public:
    DevPanelLevelButton() = default;
    DevPanelLevelButton(const DevPanelLevelButton& other) : Base(other), level(other.level) {}

    int level = 0; // template index

    // "Bonus" for a bonus template, else "Level {n}".
    void SetLevel(int levelIndex);
    void OnPointerClick(const ui::PointerEventData& eventData) override;
};

// An add-coins button of the panel: the amount is content.
class DevPanelCoinsButton : public Base {
    WG_COMPONENT(DevPanelCoinsButton)

public:
    DevPanelCoinsButton() = default;
    DevPanelCoinsButton(const DevPanelCoinsButton& other) : Base(other), panel(other.panel), count(other.count) {}

    DevPanel* panel = nullptr;
    int count = 0;

    void Click();

protected:
    void Awake() override;
};

} // namespace wg
