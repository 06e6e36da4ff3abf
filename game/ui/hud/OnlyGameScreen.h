#pragma once
// Present only while a level is played (first touch to result): combo pop-ups for large merge
// batches and the replay button.
#include "engine/core/ObjectRef.h"
#include "game/board/JellyColorType.h"
#include "game/ui/CanvasElementInjectable.h"

namespace wg {

namespace ui {
class Text;
}
class AnimatableText;
class BaseButton;
class JellyBlocksController;

class OnlyGameScreen : public CanvasElementInjectable {
    WG_COMPONENT(OnlyGameScreen)

public:
    OnlyGameScreen() = default;
    OnlyGameScreen(const OnlyGameScreen& other);

    BaseButton* replayButton = nullptr;
    ui::Text* comboText = nullptr;
    AnimatableText* comboTextAnimator = nullptr;

    // [JellyBlocksController]
    std::vector<InjectionType> GetConstructorTypes() const override;
    void Construct(std::span<Behaviour* const> injectableObjects) override;

    void Subscribe() override;
    void Unsubscribe() override;

    // A batch of 3 or more pops "x<n> COMBO"; while one is on screen only a larger batch replaces it.
    void OnJelliesMerged(JellyColorType colorType, int mergesCount);
    // One level restart per showing, however often it is pressed.
    void Click_Replay();

protected:
    void Awake() override;
    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnDisable() override;

private:
    void StopListeningToBoard();

    JellyBlocksController* blocksController = nullptr;
    ObjectRef _blocksControllerObject;
    int previousMergesCount = 0;
    bool _listening = false;
    bool _isReplayClicked = false;
};

} // namespace wg
