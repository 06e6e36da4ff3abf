#pragma once
// The static slot of a persistent service (application manager, sequence host, log manager): it
// reads empty once the service's object is gone, and the static-state reset empties it.
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/StaticState.h"

namespace wg {

template <class T>
class ServiceSlot {
public:
    explicit ServiceSlot(const char* resetName) : _resetName(resetName) {}

    T* Get() const { return _ref.IsAlive() ? _instance : nullptr; }
    void Set(T& service) {
        if (!_registered) {
            _registered = true;
            StaticState::RegisterReset(_resetName, [this] { Empty(); });
        }
        _instance = &service;
        _ref = service.GetObjectRef();
    }
    // Only the registered service empties the slot.
    void Clear(const T& service) {
        if (_instance == &service) Empty();
    }

private:
    void Empty() {
        _instance = nullptr;
        _ref = {};
    }
    const char* _resetName;
    T* _instance = nullptr;
    ObjectRef _ref;
    bool _registered = false;
};

} // namespace wg
