#pragma once
// The screen that waits for the first touch of a level. Present from the end of each reset; the
// first press it hears starts the attempt, and the GameStarted that follows hides it at once.
// It only listens: it does not cover the touch area, so that same press also reaches the slide
// input and may grab a block.
#include "game/ui/CanvasElement.h"

namespace wg {

class StartScreen : public CanvasElement {
    WG_COMPONENT(StartScreen)

public:
    StartScreen() = default;
    StartScreen(const StartScreen& other) : CanvasElement(other) {}

    // AfterGenerationReset shows it at once; GameStarted, an outcome and ExitGameState hide it at once.
    void Subscribe() override;
    void Unsubscribe() override;

    // Asks the game state manager's game state to start the attempt (only the first request of
    // an attempt raises GameStarted).
    void OnPointerDown();

protected:
    void OnStartShowing() override;
    void OnStartHiding() override;
    // Deactivated other than through a hide (a parent switched off, destruction): the press
    // handler goes too.
    void OnDisable() override;

private:
    void ListenToPointer();
    void StopListeningToPointer();
};

} // namespace wg
