/*
 * Runs a two-state machine that turns the pointer-down reading into events. The static setters
 * write into one shared set of readings, and each update lets the current state compare the flag
 * with the press it stands for. A state raises its event first and switches afterwards. Until
 * Awake has built the states, an update only records the frame number.
 */
#include "game/framework/InputManager.h"

#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/framework/Events.h"

namespace wg {
namespace {

struct Readings {
    bool isPointerDown = false;
    bool isDraging = false;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    glm::vec2 pointerPosition{0.0f};
    int64_t lastUpdateFrame = -1;
};

Readings& Fields() {
    static Readings fields = [] {
        // The lambda calls Fields() only when a reset runs. Calling it here would re-enter the
        // static that is still being initialised.
        StaticState::RegisterReset("InputManager", [] { Fields() = {}; });
        return Readings{};
    }();
    return fields;
}

} // namespace

class InputManager::InputManagerStatePointerUp final : public InputManagerState {
public:
    using InputManagerState::InputManagerState;
    std::string_view Name() const override { return "InputManagerStatePointerUp"; }
    void OnUpdate() override {
        if (!Fields().isPointerDown) return;
        Events::PointerDown.Call();
        host->ChangeState(host->statePointerStay.get());
    }
};

class InputManager::InputManagerStatePointerStay final : public InputManagerState {
public:
    using InputManagerState::InputManagerState;
    std::string_view Name() const override { return "InputManagerStatePointerStay"; }
    // If the flag turns true in frame 10 and false in frame 12, PointerDown comes in 10,
    // PointerStay in 11 and PointerUp in 12.
    void OnUpdate() override {
        if (Fields().isPointerDown) {
            Events::PointerStay.Call();
            return;
        }
        Events::PointerUp.Call();
        host->ChangeState(host->statePointerUp.get());
    }
};

InputManager::InputManager() = default;
// The states are not copied, because each one points at the manager it was built for.
InputManager::InputManager(const InputManager& other) : BaseSingleton(other) {}
InputManager::~InputManager() = default;

bool InputManager::IsPointerDown() { return Fields().isPointerDown; }
bool InputManager::IsDraging() { return Fields().isDraging; }
float InputManager::GetHorizontal() { return Fields().horizontal; }
float InputManager::GetVertical() { return Fields().vertical; }
glm::vec2 InputManager::GetPointerPosition() { return Fields().pointerPosition; }
void InputManager::SetIsPointerDown(bool value) { Fields().isPointerDown = value; }
void InputManager::SetIsDraging(bool value) { Fields().isDraging = value; }
void InputManager::SetHorizontal(float value) { Fields().horizontal = value; }
void InputManager::SetVertical(float value) { Fields().vertical = value; }
void InputManager::SetPointerPosition(glm::vec2 value) { Fields().pointerPosition = value; }
int64_t InputManager::LastUpdateFrame() { return Fields().lastUpdateFrame; }

void InputManager::ChangeState(InputManagerState* state) {
    // Asking for the current state again runs neither OnExit nor OnEnter.
    if (state == currentState) return;
    if (currentState) currentState->OnExit();
    currentState = state;
    if (currentState) currentState->OnEnter();
}

std::string_view InputManager::CurrentStateName() const { return currentState ? currentState->Name() : std::string_view(); }

void InputManager::Awake() {
    BaseSingleton::Awake();
    statePointerUp = std::make_unique<InputManagerStatePointerUp>(*this);
    statePointerStay = std::make_unique<InputManagerStatePointerStay>(*this);
    ChangeState(statePointerUp.get());
}

void InputManager::Update() {
    // Recorded before the state runs, so event subscribers already see this frame as taken.
    Fields().lastUpdateFrame = gameObject().GetWorld().Time().frameCount;
    if (currentState) currentState->OnUpdate();
}

} // namespace wg
