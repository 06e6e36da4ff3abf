#pragma once
// A click guard: runs the action until it is disabled.
#include "engine/core/FunctionRef.h"

namespace wg {

class ButtonMutex {
public:
    void EnableButtonClick() { _isButtonClicked = false; }
    void DisableButtonClick() { _isButtonClicked = true; }
    // Runs `onClick` when it is set and clicks are enabled; leaves the flag as it is.
    void TryProcessButtonClick(FunctionRef<void()> onClick) const {
        if (onClick && !_isButtonClicked) onClick();
    }
    bool IsButtonClicked() const { return _isButtonClicked; }

private:
    bool _isButtonClicked = false;
};

} // namespace wg
