/*
 * Copies one reading of the device into InputManager's static fields, calling each getter once
 * because reading may consume the value.
 */
#include "game/framework/SmartInput.h"

#include "game/framework/InputManager.h"

namespace wg {

void SmartInput::UpdateInputManagerFields() {
    InputManager::SetIsPointerDown(IsPointerDown());
    InputManager::SetIsDraging(IsDraging());
    InputManager::SetHorizontal(GetHorizontal());
    InputManager::SetVertical(GetVertical());
    InputManager::SetPointerPosition(GetPointerPosition());
}

} // namespace wg
