/*
 * Hands injectables the behaviours they ask for, in two passes: BaseInjectable objects first, then
 * CanvasElementInjectable ones. For an injectable not yet recorded, Inject resolves its requested
 * types against the world, calls Construct with the result and then records it. That record lets
 * InjectAll run again without constructing the same object twice.
 */
#include "game/framework/SceneStartDependencyInjector.h"

#include <algorithm>

#include "game/framework/BaseInjectable.h"
#include "game/ui/CanvasElementInjectable.h"

namespace wg {
namespace {

// An injectable that is not a Component gets a null reference, and is then recognised by its
// address alone.
ObjectRef RefOf(const IInjectable& injectable) {
    const auto* component = dynamic_cast<const Component*>(&injectable);
    return component ? component->GetObjectRef() : ObjectRef{};
}

} // namespace

void SceneStartDependencyInjector::InjectAll() {
    const std::vector<IInjectable*> behaviours = FindInjectables<BaseInjectable>();
    Inject(behaviours);
    // Searched after the first pass has finished, so screens that appear while behaviours are
    // being constructed can still be found.
    const std::vector<IInjectable*> screens = FindInjectables<CanvasElementInjectable>();
    Inject(screens);
}

void SceneStartDependencyInjector::Inject(std::span<IInjectable* const> injectables) {
    for (IInjectable* injectable : injectables) {
        if (!injectable || IsObjectInjected(*injectable)) continue;
        _working.clear();
        const std::vector<InjectionType> types = injectable->GetConstructorTypes();
        FillInjections(types, _working);
        // The entries stand in the order of GetConstructorTypes. The vector is reused for the next
        // injectable, so Construct must copy the pointers it wants to keep.
        injectable->Construct(_working);
        OnObjectInjected(*injectable);
    }
    _working.clear();
}

void SceneStartDependencyInjector::FillInjections(std::span<const InjectionType> injectionsTypes,
                                                  std::vector<Behaviour*>& injections) const {
    const World& world = gameObject().GetWorld();
    // A missing object still takes up a place, otherwise later entries would shift to the wrong
    // type.
    for (const InjectionType& type : injectionsTypes) injections.push_back(type.find ? type.find(world) : nullptr);
}

bool SceneStartDependencyInjector::IsObjectInjected(const IInjectable& injectable) const {
    const ObjectRef ref = RefOf(injectable);
    return std::any_of(injectedObjects.begin(), injectedObjects.end(), [&](const Injected& entry) {
        return entry.injectable == &injectable && entry.object == ref && (ref.IsNull() || ref.IsAlive());
    });
}

void SceneStartDependencyInjector::OnObjectInjected(const IInjectable& injectable) {
    if (!IsObjectInjected(injectable)) injectedObjects.push_back({&injectable, RefOf(injectable)});
}

} // namespace wg
