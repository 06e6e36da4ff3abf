/*
 * Recycles copies of source objects through one list per source. Give switches a copy off, parks
 * it under a shared holder and lists it; Take pops one and switches it on, instantiating only when
 * no live copy is listed; Prepare fills a list ahead of time. They reach the lists through
 * Spares(world), which empties them when the world's serial changes, so a reference is looked up
 * only in the world it came from.
 */
#include "game/presentation/SpareObjects.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace wg {
namespace {

struct State {
    std::map<const GameObject*, std::vector<ObjectRef>> idle; // by the source copied
    ObjectRef holder;
    uint64_t world = 0; // serial of the world the references name
};

State& Spares() {
    static State state;
    // A reference names a slot of the current world only: forget them between worlds.
    static const bool registered = [] {
        StaticState::RegisterReset("SpareObjects", [] { Spares() = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

// The lists of `world`: a program that makes one world after another (a tool playing many
// games) starts each with none.
State& Spares(const World& world) {
    State& state = Spares();
    if (state.world != world.Serial()) {
        state = State{};
        state.world = world.Serial();
    }
    return state;
}

// Made on first need, and again if the stored reference no longer resolves.
Transform* Holder(World& world) {
    State& spares = Spares(world);
    if (GameObject* holder = spares.holder.Get()) return &holder->transform();
    GameObject& holder = world.CreateObject("spare objects");
    spares.holder = holder.Ref();
    return &holder.transform();
}

} // namespace

GameObject& SpareObjects::Take(const GameObject& source, Transform* parent) {
    std::vector<ObjectRef>& idle = Spares(source.GetWorld()).idle[&source];
    // The copy given last goes out first; dead or dying entries met on the way are dropped for
    // good.
    while (!idle.empty()) {
        const ObjectRef ref = idle.back();
        idle.pop_back();
        GameObject* copy = ref.Get();
        if (!copy || copy->IsDestroyRequested()) continue;
        copy->transform().SetParent(parent, false);
        copy->SetActive(true);
        return *copy;
    }
    return source.GetWorld().Instantiate(source, parent, false);
}

void SpareObjects::Give(ObjectRef source, GameObject& copy) {
    GameObject* original = source.Get();
    if (!original || copy.IsDestroyRequested()) {
        copy.GetWorld().Destroy(copy);
        return;
    }
    copy.SetActive(false);
    copy.transform().SetParent(Holder(copy.GetWorld()), true);
    std::vector<ObjectRef>& idle = Spares(copy.GetWorld()).idle[original];
    // A copy given twice is listed once; otherwise two Takes could hand out the same object.
    for (const ObjectRef& ref : idle)
        if (ref == copy.Ref()) return;
    idle.push_back(copy.Ref());
}

void SpareObjects::Prepare(const GameObject& source, int count) {
    std::vector<ObjectRef>& idle = Spares(source.GetWorld()).idle[&source];
    // Dead entries must go first because the loop below counts list size: with count 4 and three
    // entries, one dead, two remain and two are made.
    std::erase_if(idle, [](const ObjectRef& ref) {
        const GameObject* copy = ref.Get();
        return !copy || copy->IsDestroyRequested();
    });
    // A negative count becomes 0 before the cast, which would otherwise wrap to a huge size.
    idle.reserve(static_cast<std::size_t>(count > 0 ? count : 0) * 2);
    World& world = source.GetWorld();
    Transform* holder = Holder(world);
    holder->ReserveChildren(holder->ChildCount() + static_cast<std::size_t>(count > 0 ? count : 0) * 2);
    while (static_cast<int>(idle.size()) < count) {
        GameObject& copy = world.Instantiate(source, holder, false);
        copy.SetActive(false);
        idle.push_back(copy.Ref());
    }
}

// Looks up with find, so asking adds no empty list; the result can include dead copies not yet
// dropped by Take or Prepare.
int SpareObjects::IdleCount(const GameObject& source) {
    State& spares = Spares(source.GetWorld());
    const auto it = spares.idle.find(&source);
    return it == spares.idle.end() ? 0 : static_cast<int>(it->second.size());
}

} // namespace wg
