/*
 * Runs the state machine behind the slide input. Each ChangeState overload looks up the state
 * object, checks by dynamic_cast that it can be entered with the given arguments, lets MakeCurrent
 * leave the old state, and only then calls OnEnter. Update passes the frame on to the current
 * state if that state wants it. The states hold a reference to this controller and come back to it
 * for the board, the block under the pointer and the next change, so they must not outlive it.
 */
#include "game/board/JellyBlocksSlideInputController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/board/GameLayers.h"
#include "game/board/input/SlideInputSettings.h"
#include "game/board/input/StateDisabled.h"
#include "game/board/input/StateSlideHorizontal.h"
#include "game/board/input/StateSlideVertical.h"
#include "game/board/input/StateSlideVerticalOrHorizontalDecision.h"
#include "game/board/input/StateWaitForInput.h"
#include "game/framework/InputManager.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/JellyBlock.h"

namespace wg {

namespace {

// Gives a name for error messages from the kind alone, so it works even when no state object was
// found.
std::string KindName(JellyBlocksSlideInputController::StateKind kind) {
    using Kind = JellyBlocksSlideInputController::StateKind;
    switch (kind) {
    case Kind::Disabled: return "StateDisabled";
    case Kind::WaitForInput: return "StateWaitForInput";
    case Kind::SlideVerticalOrHorizontalDecision: return "StateSlideVerticalOrHorizontalDecision";
    case Kind::SlideHorizontal: return "StateSlideHorizontal";
    case Kind::SlideVertical: return "StateSlideVertical";
    }
    return "state " + std::to_string(static_cast<int>(kind));
}

} // namespace

JellyBlocksSlideInputController::JellyBlocksSlideInputController() = default;

// The states, the current state, the board override and the change serial start fresh. States are
// built around a reference to their own controller, so sharing them would make the copy drive the
// original.
JellyBlocksSlideInputController::JellyBlocksSlideInputController(const JellyBlocksSlideInputController& other)
    : Base(other), scrollSensitivity(other.scrollSensitivity), slideDeltaToSelectAxis(other.slideDeltaToSelectAxis),
      raycastDistance(other.raycastDistance), raycastCamera(other.raycastCamera),
      jellyBlocksController(other.jellyBlocksController) {}

JellyBlocksSlideInputController::~JellyBlocksSlideInputController() = default;

// Settings come first so the states start with the final tuning values; without a settings asset
// the editor's values stay. Registration must precede DisableInput, which needs the Disabled state
// to enter.
void JellyBlocksSlideInputController::Awake() {
    Base::Awake();
    if (const SlideInputSettings* settings = SettingsAssetManager::GetSettingsAsset<SlideInputSettings>())
        ApplySettings(*settings);
    RegisterStates();
    DisableInput();
}

void JellyBlocksSlideInputController::Update() {
    // The cast gives nullptr both for a state without per-frame work and when there is no current
    // state, so neither case needs its own test.
    if (auto* updatable = dynamic_cast<IUpdatableState*>(currentState)) updatable->OnUpdate();
}

void JellyBlocksSlideInputController::OnDisable() {
    // Leaving the current state comes before the base class handles the disabling, so its OnExit
    // runs first.
    DisableInput();
    Base::OnDisable();
}

void JellyBlocksSlideInputController::ApplySettings(const SlideInputSettings& settings) {
    scrollSensitivity = settings.scrollSensitivity;
    slideDeltaToSelectAxis = settings.slideDeltaToSelectAxis;
    raycastDistance = settings.raycastDistance;
}

void JellyBlocksSlideInputController::RegisterStates() {
    if (!states.empty()) return;
    RegisterState(StateKind::Disabled, std::make_unique<StateDisabled>());
    RegisterState(StateKind::WaitForInput, std::make_unique<StateWaitForInput>(*this));
    RegisterState(StateKind::SlideVerticalOrHorizontalDecision, std::make_unique<StateSlideVerticalOrHorizontalDecision>(*this));
    RegisterState(StateKind::SlideHorizontal, std::make_unique<StateSlideHorizontal>(*this));
    RegisterState(StateKind::SlideVertical, std::make_unique<StateSlideVertical>(*this));
}

void JellyBlocksSlideInputController::RegisterState(StateKind kind, std::unique_ptr<IExitableState> state) {
    states[kind] = std::move(state);
}

// There is no test for already being in the requested state: enabling twice leaves WaitForInput
// and enters it again, and enabling during a slide leaves that slide first.
void JellyBlocksSlideInputController::EnableInput() { ChangeState(StateKind::WaitForInput); }

void JellyBlocksSlideInputController::DisableInput() {
    // Before creation there is nothing to leave; creation disables on its own.
    if (states.empty()) return;
    ChangeState(StateKind::Disabled);
}

IExitableState* JellyBlocksSlideInputController::FindState(StateKind kind) const {
    auto it = states.find(kind);
    return it == states.end() ? nullptr : it->second.get();
}

IJellyBlocksBoard* JellyBlocksSlideInputController::Board() {
    // A destroyed override gives nullptr; it does not fall back to jellyBlocksController until
    // UseBoard(nullptr) is called.
    if (_boardOverride) return _boardOverride->IsAlive() ? _boardOverride : nullptr;
    // The link is compared on every call, so assigning jellyBlocksController later takes effect
    // the next time a state asks for the board.
    if (_link.Target() != jellyBlocksController) _link.Reset(jellyBlocksController);
    return _link.IsAlive() ? &_link : nullptr;
}

glm::vec2 JellyBlocksSlideInputController::FrameDrag() {
    return {InputManager::GetHorizontal(), InputManager::GetVertical()};
}

bool JellyBlocksSlideInputController::IsJellyBlockDetected(JellyBlock*& block) const {
    // Cleared before anything can fail, so after a false result the caller's pointer is null, not
    // left over from an earlier press.
    block = nullptr;
    if (!raycastCamera) {
        Log::Error("JellyBlocksSlideInputController: raycastCamera is not set, so no press can find a block");
        return false;
    }
    const int mask = GameLayers::JellyBlock().GetLayerMask();
    const Ray ray = raycastCamera->ScreenPointToRay(InputManager::GetPointerPosition());
    RaycastHit hit;
    if (!Physics::Raycast(ray, raycastDistance, mask, hit)) return false;
    Transform* hitTransform = hit.transform();
    if (!hitTransform) return false;
    block = hitTransform->gameObject().GetComponentInParent<JellyBlock>();
    return block != nullptr;
}

bool JellyBlocksSlideInputController::MakeCurrent(StateKind kind, IExitableState& next) {
    // Each change takes its own number. If this one is 6 and OnExit starts another, that one
    // becomes 7 and runs to its end inside OnExit; back here 6 no longer matches, so this change
    // gives up and its state is never entered. A nested request that is rejected takes no number
    // and does not disturb this one.
    const unsigned serial = ++_changeSerial;
    if (IExitableState* leaving = currentState) {
        // Cleared first, so a change asked for from inside OnExit does not leave it a second time.
        currentState = nullptr;
        currentStateKind.reset();
        currentStateName = {};
        leaving->OnExit();
        if (serial != _changeSerial) return false;
    }
    // Recorded before the caller runs OnEnter, so a state that asks for another change while
    // entering is itself left properly.
    currentState = &next;
    currentStateKind = kind;
    currentStateName = next.Name();
    return true;
}

void JellyBlocksSlideInputController::ChangeState(StateKind kind) {
    // Checked before anything is left: a kind that needs a block, or has no state object, is
    // logged and the current state carries on undisturbed.
    auto* next = dynamic_cast<IState*>(FindState(kind));
    if (!next) {
        Log::Error(TextFormat::Concat("JellyBlocksSlideInputController: ", KindName(kind),
                                      " cannot be entered without a block"));
        return;
    }
    if (MakeCurrent(kind, *next)) next->OnEnter();
}

void JellyBlocksSlideInputController::ChangeState(StateKind kind, JellyBlock& block) {
    // The payload types are part of the interface, so a state entered with a block and a drag
    // fails this cast and is refused.
    auto* next = dynamic_cast<IStatePayload<JellyBlock&>*>(FindState(kind));
    if (!next) {
        Log::Error(TextFormat::Concat("JellyBlocksSlideInputController: ", KindName(kind),
                                      " is not entered with a block alone"));
        return;
    }
    if (MakeCurrent(kind, *next)) next->OnEnter(block);
}

void JellyBlocksSlideInputController::ChangeState(StateKind kind, JellyBlock& block, float initialDelta) {
    auto* next = dynamic_cast<IStatePayload<JellyBlock&, float>*>(FindState(kind));
    if (!next) {
        Log::Error(TextFormat::Concat("JellyBlocksSlideInputController: ", KindName(kind),
                                      " is not entered with a block and a drag"));
        return;
    }
    // OnEnter runs only if no other change took over while the old state was being left.
    if (MakeCurrent(kind, *next)) next->OnEnter(block, initialDelta);
}

} // namespace wg
