/*
 * Ties the screen's visibility to the level's events and turns a press into a request to start.
 * The press handler is added when a show starts and removed when a hide starts or the object is
 * disabled, so presses are heard only in between.
 */
#include "game/ui/StartScreen.h"

#include "engine/core/Log.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/framework/Events.h"

namespace wg {

void StartScreen::Subscribe() {
    GameEvents::AfterGenerationReset.Subscribe<&CanvasElement::InstantShow>(this);
    GameEvents::GameStarted.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::ExitGameState.Subscribe<&CanvasElement::InstantHide>(this);
    // A level decided before the first touch (a board that merges by itself) ends the wait.
    GameEvents::GameSucceed.Subscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameLosed.Subscribe<&CanvasElement::InstantHide>(this);
}

// Must mirror Subscribe entry by entry, because a handler left behind would still point at this
// element after its destruction.
void StartScreen::Unsubscribe() {
    GameEvents::AfterGenerationReset.Unsubscribe<&CanvasElement::InstantShow>(this);
    GameEvents::GameStarted.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::ExitGameState.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameSucceed.Unsubscribe<&CanvasElement::InstantHide>(this);
    GameEvents::GameLosed.Unsubscribe<&CanvasElement::InstantHide>(this);
}

void StartScreen::OnStartShowing() { ListenToPointer(); }

void StartScreen::OnStartHiding() { StopListeningToPointer(); }

void StartScreen::OnDisable() {
    // After a normal hide OnStartHiding has already removed the handler, so this call then has
    // nothing left to remove.
    StopListeningToPointer();
    CanvasElement::OnDisable();
}

void StartScreen::ListenToPointer() {
    const auto handler = Event<>::Handler::Bind<&StartScreen::OnPointerDown>(this);
    // Registered twice, the handler would make one press ask for the start twice.
    if (!Events::PointerDown.IsSubscribed(handler)) Events::PointerDown.Subscribe(handler);
}

void StartScreen::StopListeningToPointer() { Events::PointerDown.Unsubscribe<&StartScreen::OnPointerDown>(this); }

void StartScreen::OnPointerDown() {
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    GlobalGameManager::GlobalGameManagerStateGame* game = manager ? manager->GetGameState() : nullptr;
    if (!game) {
        Log::Error("StartScreen: no game state manager, the press cannot start the level");
        return;
    }
    game->TryStartGame();
}

} // namespace wg
