#pragma once
// Placed once in the main scene. When it wakes it hands every injectable that exists at that
// moment, active or not, the behaviours it asks for: the first object of each requested type in
// the loaded scenes (inactive ones included), or a null entry when there is none. Objects created
// later are not injected, and an injectable is never constructed twice by the same injector.
//
// Put it after the injectables in the scene (objects wake in hierarchy order), or call InjectAll
// again once late objects exist: already constructed ones are skipped.
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"
#include "game/framework/IInjectable.h"

namespace wg {

class SceneStartDependencyInjector : public Behaviour {
    WG_COMPONENT(SceneStartDependencyInjector)

public:
    SceneStartDependencyInjector() = default;
    // A copy has injected nothing yet.
    SceneStartDependencyInjector(const SceneStartDependencyInjector& other) : Behaviour(other) {}

    void InjectAll();
    void Inject(std::span<IInjectable* const> injectables);

    template <class T>
    std::vector<IInjectable*> FindInjectables() const {
        std::vector<IInjectable*> out;
        for (T* found : gameObject().GetWorld().FindObjectsOfType<T>(true)) out.push_back(found);
        return out;
    }

    // Appends one entry per requested type.
    void FillInjections(std::span<const InjectionType> injectionsTypes, std::vector<Behaviour*>& injections) const;
    bool IsObjectInjected(const IInjectable& injectable) const;
    void OnObjectInjected(const IInjectable& injectable);

protected:
    void Awake() override { InjectAll(); }

private:
    struct Injected {
        const IInjectable* injectable;
        ObjectRef object; // a destroyed injectable's address may be reused by a new one
    };
    std::vector<Injected> injectedObjects;
    std::vector<Behaviour*> _working;
};

} // namespace wg
