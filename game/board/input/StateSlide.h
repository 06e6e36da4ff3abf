#pragma once
#include <glm/glm.hpp>

#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/input/IUpdatableState.h"
#include "game/board/states/IStatePayload.h"

namespace wg {

// A slide along one axis: started on entry with the drag gathered while choosing the axis, fed
// every frame, finished on exit (by release or by DisableInput). The other axis is dropped: a
// slide never changes axis.
class JellyBlocksSlideInputController::StateSlide : public IStatePayload<JellyBlock&, float>, public IUpdatableState {
public:
    explicit StateSlide(JellyBlocksSlideInputController& owner) : host(owner) {}

    void OnEnter(JellyBlock& block, float initialDelta) override;
    void OnExit() override;
    void OnUpdate() override;

    void OnPointerUp();

    JellyBlocksSlideInputController& host;

protected:
    virtual void StartSlide(JellyBlock& block) = 0;
    virtual void FinishSlide() = 0;
    // Board units, (horizontal, vertical).
    virtual void ApplySlideInput(glm::vec2 input) = 0;
};

} // namespace wg
