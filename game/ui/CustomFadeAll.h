#pragma once
// Marks a UI graphic whose target in the fade-all operations is its own designed opacity (the one
// it has when it wakes) rather than the value the caller passes.
#include "game/ui/Base.h"

namespace wg {

class CustomFadeAll : public Base {
    WG_COMPONENT(CustomFadeAll)

public:
    float cachedFade = -1.0f;

    // The designed opacity, read from the graphic on first need.
    float CustomFade() {
        if (cachedFade < 0.0f) cachedFade = GetFade();
        return cachedFade;
    }

protected:
    void Awake() override {
        if (cachedFade < 0.0f) cachedFade = GetFade();
    }
};

} // namespace wg
