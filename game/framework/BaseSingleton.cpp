/*
 * Fills and empties a singleton class's slot: the latest claimant holds it until its own release
 * or a static-state reset.
 */
#include "game/framework/BaseSingleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"

namespace wg {

void SingletonSlot::Claim(Base& self, std::string_view typeName) {
    if (!resetRegistered) {
        resetRegistered = true;
        StaticState::RegisterReset(TextFormat::Concat("BaseSingleton<", typeName, ">"), [this] {
            instance = nullptr;
            ref = {};
        });
    }
    // A destroyed predecessor makes Get() null, so replacing it logs nothing.
    if (Get() != nullptr && instance != &self) Log::Error(TextFormat::Concat(self.gameObject().Name(), " dublicated."));
    instance = &self;
    ref = self.GetObjectRef();
}

void SingletonSlot::Release(const Base& self) {
    // A displaced duplicate released later must not clear the newer registration.
    if (instance == &self) {
        instance = nullptr;
        ref = {};
    }
}

} // namespace wg
