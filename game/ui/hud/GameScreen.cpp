/*
 * Ties the in-game screen to the level's flow and passes the moves and goals controllers on to its
 * panels. Game events show and hide the screen, and the show and hide hooks in turn start and stop
 * the panels' updates. Once the screen is fully shown, the goal panel animates to its game view
 * and then the goal label pulses until the game starts.
 */
#include "game/ui/hud/GameScreen.h"

#include "game/board/GoalsController.h"
#include "game/board/MovesController.h"
#include "game/flow/GameEvents.h"
#include "game/ui/hud/GoalAnimators.h"
#include "game/ui/hud/GoalPanel.h"
#include "game/ui/hud/MovesCountPanel.h"

namespace wg {

// Copies only the links to panels and animators. The controllers are not carried over: a cloned
// screen gets them through its own Construct.
GameScreen::GameScreen(const GameScreen& other)
    : CanvasElementInjectable(other), goalPanel(other.goalPanel), goalPanelAnimator(other.goalPanelAnimator),
      goalLabelAnimator(other.goalLabelAnimator), movesCountPanel(other.movesCountPanel) {}

std::vector<InjectionType> GameScreen::GetConstructorTypes() const {
    // The order is a contract with Construct, which takes MovesController at index 0 and
    // GoalsController at index 1.
    return {InjectionType::Of<MovesController>(), InjectionType::Of<GoalsController>()};
}

void GameScreen::Construct(std::span<Behaviour* const> injectableObjects) {
    movesController = InjectionType::Take<MovesController>(injectableObjects, 0);
    goalsController = InjectionType::Take<GoalsController>(injectableObjects, 1);
    // The screen may have woken before the injector did.
    HandControllersToPanels();
}

void GameScreen::Awake() {
    CanvasElementInjectable::Awake();
    HandControllersToPanels();
}

void GameScreen::HandControllersToPanels() {
    // Runs from both Awake and Construct, whichever comes first. Before injection the controllers
    // are null and nothing is passed on. If injection came first, Awake passes the same
    // controllers a second time, so the panels' Construct must bear being repeated.
    if (goalPanel && goalsController) goalPanel->Construct(goalsController);
    if (movesCountPanel && movesController) movesCountPanel->Construct(movesController);
}

ui::RectTransform* GameScreen::FindGoalTransformOfColorType(JellyColorType colorType) const {
    return goalPanel ? goalPanel->FindGoalTransformOfColorType(colorType) : nullptr;
}

void GameScreen::Subscribe() {
    // Hidden instantly before the reset and shown again after it, so the panels restart through
    // OnStartShowing with the new level's data.
    GameEvents::AfterGenerationPreReset.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::AfterGenerationPostReset.Subscribe<&CanvasElement::Show>(this);
    GameEvents::GameStarted.Subscribe<&GameScreen::OnGameStarted>(this);
    GameEvents::GameSucceed.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Subscribe<&CanvasElement::Hide>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::Hide>(this);
}

void GameScreen::Unsubscribe() {
    GameEvents::AfterGenerationPreReset.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::AfterGenerationPostReset.Unsubscribe<&CanvasElement::Show>(this);
    GameEvents::GameStarted.Unsubscribe<&GameScreen::OnGameStarted>(this);
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::Hide>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::Hide>(this);
}

void GameScreen::OnGameStarted() {
    if (goalLabelAnimator) goalLabelAnimator->StopPulse();
}

void GameScreen::OnStartShowing() {
    if (goalPanel) goalPanel->StartUpdateView();
    if (movesCountPanel) movesCountPanel->StartUpdateView();
    if (goalPanelAnimator) goalPanelAnimator->UpdateStartView();
    if (goalLabelAnimator) goalLabelAnimator->ResetView();
}

void GameScreen::OnFinishShowing() {
    if (!goalPanelAnimator) return;
    // Copied to a local so that the callback holds the label pointer itself and does not reach
    // through the screen when the animation ends.
    GoalLabelAnimator* label = goalLabelAnimator;
    goalPanelAnimator->AnimateToGameView([label] {
        if (label) label->AnimatePulse();
    });
}

void GameScreen::OnStartHiding() {
    if (goalPanel) goalPanel->StopUpdateView();
    if (movesCountPanel) movesCountPanel->StopUpdateView();
}

} // namespace wg
