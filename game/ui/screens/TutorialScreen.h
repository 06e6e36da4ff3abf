#pragma once
// The hint over the very first level, from the end of the reset until the first touch. It covers
// the touch area while shown, so the press that would have reached the board starts the attempt
// here instead (and GameStarted hides the hint at once).
#include "engine/ui/PointerHandlers.h"
#include "game/ui/CanvasElement.h"

namespace wg {

class TutorialScreen : public CanvasElement, public ui::IPointerDownHandler {
    WG_COMPONENT(TutorialScreen)

public:
    TutorialScreen() = default;
    TutorialScreen(const TutorialScreen& other) : CanvasElement(other) {}

    void Subscribe() override;
    void Unsubscribe() override;

    // Shows only while the stored level counter is 0 (level 1).
    void ShowOnFirstLevel();
    void OnPointerDown(const ui::PointerEventData& eventData) override;
};

} // namespace wg
