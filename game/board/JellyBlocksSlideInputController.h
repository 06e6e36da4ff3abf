#pragma once
// Turns the player's drag into a slide of one row or one column. It waits for a press on a block
// while the board is ready, gathers the first drag until one axis passes slideDeltaToSelectAxis,
// then starts that slide on the board and feeds it the drag every frame until the release. Rows,
// columns, wrap-around and locked lines are the board's business.
//
//   Disabled --EnableInput--> WaitForInput --press on a block, board ready--> Decision
//   Decision --|x| >= threshold--> SlideHorizontal   (x is tested first)
//   Decision --|y| >= threshold--> SlideVertical
//   Decision --release--> WaitForInput               (the board is not touched)
//   Slide*   --release--> WaitForInput               (the slide is finished on the way out)
//   any      --DisableInput--> Disabled              (a slide in progress is finished)
//
// Drag amounts and the pointer position come from InputManager; presses and releases from
// Events::PointerDown / PointerUp. Tuning values come from SlideInputSettings on creation.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "game/board/input/JellyBlocksBoardLink.h"
#include "game/ui/Base.h"

namespace wg {

class Camera;
class IExitableState;
class JellyBlock;
class JellyBlocksController;
struct SlideInputSettings;

class JellyBlocksSlideInputController : public Base {
    WG_COMPONENT(JellyBlocksSlideInputController)

public:
    // One object per kind, registered on creation in this order.
    enum class StateKind { Disabled, WaitForInput, SlideVerticalOrHorizontalDecision, SlideHorizontal, SlideVertical };
    static constexpr std::size_t kStateKindCount = static_cast<std::size_t>(StateKind::SlideVertical) + 1;

    // Each defined in game/board/input/.
    class IUpdatableState;
    class StateDisabled;
    class StateWaitForInput;
    class StateSlideVerticalOrHorizontalDecision;
    class StateSlide;
    class StateSlideHorizontal;
    class StateSlideVertical;

    // --- set in the editor; the three numbers are overwritten from SlideInputSettings on creation
    float scrollSensitivity = 0.0f;      // board units per unit of pointer drag
    float slideDeltaToSelectAxis = 0.0f; // pointer drag units
    float raycastDistance = 100.0f;      // scene units
    Camera* raycastCamera = nullptr;
    JellyBlocksController* jellyBlocksController = nullptr;

    JellyBlocksSlideInputController();
    // A copy takes only what the editor sets; its states are made on its creation.
    JellyBlocksSlideInputController(const JellyBlocksSlideInputController& other);
    ~JellyBlocksSlideInputController() override;

    void EnableInput();
    void DisableInput();
    void ApplySettings(const SlideInputSettings& settings);

    // The block under the pointer: a ray from raycastCamera through the pointer position, up to
    // raycastDistance, against the "JellyBlock" layer only; the JellyBlock on the object hit or
    // on its nearest ancestor.
    bool IsJellyBlockDetected(JellyBlock*& block) const;

    // The board the states drive: the one given to UseBoard, else jellyBlocksController.
    // nullptr when there is none or it was destroyed.
    IJellyBlocksBoard* Board();
    // Drive this board instead of jellyBlocksController (tests, tools); nullptr goes back to it.
    void UseBoard(IJellyBlocksBoard* board) { _boardOverride = board; }

    // --- state machine. A change leaves the current state, makes the new one current and named,
    // then enters it. A change asked for while a state is being left takes over from the one
    // that was leaving it. A kind entered the wrong way (with or without payloads) is logged and
    // ignored.
    void ChangeState(StateKind kind);
    void ChangeState(StateKind kind, JellyBlock& block);
    void ChangeState(StateKind kind, JellyBlock& block, float initialDelta);
    std::string_view CurrentStateName() const { return currentStateName; }
    std::optional<StateKind> CurrentStateKind() const { return currentStateKind; }
    IExitableState* FindState(StateKind kind) const;

    // This frame's drag from InputManager, in pointer drag units (x right, y up).
    static glm::vec2 FrameDrag();

protected:
    void Awake() override;
    void Update() override;
    // A disabled behaviour must not keep handlers on the pointer events, nor a slide open.
    void OnDisable() override;

private:
    void RegisterStates();
    void RegisterState(StateKind kind, std::unique_ptr<IExitableState> state);
    // Leaves the current state and makes `next` current; false when a change made while leaving
    // took over.
    bool MakeCurrent(StateKind kind, IExitableState& next);

    // Names are static text, so recording them never allocates.
    std::string_view currentStateName;
    IExitableState* currentState = nullptr;
    std::optional<StateKind> currentStateKind;
    // Indexed by StateKind; all null until the states are registered.
    std::array<std::unique_ptr<IExitableState>, kStateKindCount> states;
    unsigned _changeSerial = 0;
    JellyBlocksBoardLink _link;
    IJellyBlocksBoard* _boardOverride = nullptr;
};

} // namespace wg
