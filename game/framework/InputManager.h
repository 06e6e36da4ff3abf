#pragma once
// Turns the active input component's readings into the pointer events of the framework catalog:
// Events::PointerDown once when a press begins, Events::PointerStay every later frame it is held,
// Events::PointerUp once when it ends. A press and release that both fall between two readings
// is not seen.
//
// The readings are static fields written by the input component (SmartInput) in the input phase
// of each frame, before this manager's update, so an event never lags the device by a frame.
// Readers (slide input) take the drag amounts and the pointer position from the static readers:
// horizontal and vertical are this frame's pointer movement in screen pixels times the input
// component's sensitivity, positive to the right and upwards. Fields keep their last values when
// no input component writes them.
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "game/framework/BaseSingleton.h"

namespace wg {

class InputManager : public BaseSingleton<InputManager> {
    WG_COMPONENT(InputManager)

public:
    class InputManagerState {
    public:
        explicit InputManagerState(InputManager& owner) : host(&owner) {}
        virtual ~InputManagerState() = default;
        virtual std::string_view Name() const = 0;
        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}

    protected:
        InputManager* host;
    };
    // No press in progress.
    class InputManagerStatePointerUp;
    // A press is held.
    class InputManagerStatePointerStay;

    InputManager();
    // A copy builds its own states when it wakes.
    InputManager(const InputManager& other);
    ~InputManager() override;

    static bool IsPointerDown();
    static bool IsDraging();
    static float GetHorizontal();
    static float GetVertical();
    // Screen pixels, origin lower-left: where the followed pointer is (or was last seen).
    static glm::vec2 GetPointerPosition();

    static void SetIsPointerDown(bool value);
    static void SetIsDraging(bool value);
    static void SetHorizontal(float value);
    static void SetVertical(float value);
    static void SetPointerPosition(glm::vec2 value);

    // The frame of the last manager update, so an input component can tell whether this frame's
    // readings have been taken yet.
    static int64_t LastUpdateFrame();

    void ChangeState(InputManagerState* state);
    // "InputManagerStatePointerUp" or "InputManagerStatePointerStay"; empty before waking.
    std::string_view CurrentStateName() const;

protected:
    void Awake() override;
    void Update() override;
    UpdatePhase Phase() const override { return UpdatePhase::InputManager; }

private:
    std::unique_ptr<InputManagerState> statePointerUp;
    std::unique_ptr<InputManagerState> statePointerStay;
    InputManagerState* currentState = nullptr;
};

} // namespace wg
