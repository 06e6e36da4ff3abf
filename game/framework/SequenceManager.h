#pragma once
// A persistent host object for sequences that must outlive scene loads.
#include "engine/core/ObjectRef.h"
#include "game/ui/Base.h"
#include "game/framework/ServiceSlot.h"

namespace wg {

class SequenceManager : public Base {
    WG_COMPONENT(SequenceManager)

public:
    // The live manager, or nullptr before start-up and once its object is gone.
    static SequenceManager* GetInstance();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline ServiceSlot<SequenceManager> s_instance{"SequenceManager.instance"};
};

} // namespace wg
