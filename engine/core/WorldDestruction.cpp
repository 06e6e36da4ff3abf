// The world's destruction: objects and components asked to go during a frame go at its end, with
// OnDisable then OnDestroy; scene unloads and the world's own end take their objects down the same
// way. Every step is linear in what goes: a gathered object is marked rather than searched for,
// a behaviour keeps its slot in each frame list, and the queues hold references that simply stop
// resolving once their object went with an earlier one.
#include <algorithm>

#include "engine/core/World.h"

namespace wg {

void World::Destroy(GameObject& object) {
    if (object._destroyRequested) return;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->_destroyRequested = true;
        for (Transform* child : o->_transform._children) stack.push_back(&child->gameObject());
    }
    _destroyQueue.push_back(object._ref);
}

void World::Destroy(Component& component) {
    if (component._destroyRequested) return;
    component._destroyRequested = true;
    _componentDestroyQueue.emplace_back(component.gameObject()._ref, &component);
}

void World::ForgetBehaviour(Behaviour* b) {
    static_assert(Behaviour::kWorldListCount == kPendingSlot + 1);
    for (size_t kind = 0; kind < kListCount; ++kind) {
        auto& list = _lists[kind];
        const uint32_t slot = b->_worldListSlots[kind];
        if (slot < list.size() && list[slot] == b) list[slot] = nullptr;
    }
    const uint32_t pending = b->_worldListSlots[kPendingSlot];
    if (pending < _pendingUpdate.size() && _pendingUpdate[pending] == b) _pendingUpdate[pending] = nullptr;
    _listsHaveHoles = true;
}

void World::DestroyNow(GameObject& object) {
    // Everything in the subtree hears OnDisable, then OnDestroy. Those callbacks may add children
    // to a dying object or move one out of the subtree (a rocket model detached from its jelly), so
    // the set is gathered again until no object is new, and every gathered object goes: what was
    // told it is destroyed never outlives the call.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack;
    // Walks a subtree, adding what is not yet gathered; gathered objects are walked through too,
    // since a callback may have hung a new child below one.
    auto gather = [&](GameObject& from) {
        stack.assign(1, &from);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->_gatheredForTeardown) {
                o->_gatheredForTeardown = true;
                o->_destroyRequested = true;
                all.push_back(o);
            }
            const auto& ch = o->_transform._children;
            for (size_t i = ch.size(); i-- > 0;) stack.push_back(&ch[i]->gameObject());
        }
    };
    // A gathered object whose parent is gathered too is walked with its parent; the others (the
    // first, and any moved out of the subtree) are walked from themselves.
    auto walksFromItself = [&](const GameObject& o) {
        const Transform* parent = o._transform._parent;
        return &o == &object || !parent || !parent->_owner->_gatheredForTeardown;
    };
    size_t done = 0;
    gather(object);
    while (done < all.size()) {
        const size_t end = all.size();
        for (size_t k = done; k < end; ++k)
            for (size_t i = 0; i < all[k]->_components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(all[k]->_components[i].get())) {
                    Disable(*b);
                    if (b->_startedRoutine) _routines.StopAll(b);
                }
        for (size_t k = done; k < end; ++k)
            for (size_t i = 0; i < all[k]->_components.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(all[k]->_components[i].get()); b && b->_awoken && !b->_destroyCalled) {
                    b->_destroyCalled = true;
                    b->OnDestroy();
                }
        done = end;
        for (size_t k = 0; k < done; ++k)
            if (walksFromItself(*all[k])) gather(*all[k]);
    }
    for (GameObject* o : all) {
        // A child of a dying parent leaves with it: only the topmost leave a list that stays.
        Transform& t = o->_transform;
        if (!t._parent || !t._parent->_owner->_gatheredForTeardown) {
            auto& siblings = t._parent ? t._parent->_children : o->_scene->roots;
            // From the back: a scene unloads its roots last first.
            const auto it = std::find(siblings.rbegin(), siblings.rend(), &t);
            if (it != siblings.rend()) siblings.erase(std::next(it).base());
        }
        t._parent = nullptr;
        for (auto& c : o->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) ForgetBehaviour(b);
    }
    for (GameObject* o : all) o->_transform._children.clear();
    for (size_t i = all.size(); i-- > 0;) {
        const ObjectRef ref = all[i]->_ref;
        Slot& s = _slots[ref.slot];
        s.object.reset();
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        _freeSlots.push_back(ref.slot);
        --_liveObjects;
    }
}

void World::FlushDestroyed() {
    for (size_t i = 0; i < _componentDestroyQueue.size(); ++i) {
        Component* c = _componentDestroyQueue[i].second;
        GameObject* o = Resolve(_componentDestroyQueue[i].first);
        if (!o) continue; // went with its object
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            Disable(*b);
            _routines.StopAll(b);
            if (b->_awoken && !b->_destroyCalled) {
                b->_destroyCalled = true;
                b->OnDestroy();
            }
            ForgetBehaviour(b);
        }
        auto& comps = o->_components;
        comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }),
                    comps.end());
    }
    _componentDestroyQueue.clear();
    for (size_t i = 0; i < _destroyQueue.size(); ++i)
        if (GameObject* o = Resolve(_destroyQueue[i])) DestroyNow(*o);
    _destroyQueue.clear();
    if (_listsHaveHoles) {
        for (size_t kind = 0; kind < kListCount; ++kind) {
            std::erase(_lists[kind], nullptr);
            IndexList(static_cast<ListKind>(kind));
        }
        _listsHaveHoles = false;
    }
}

void World::UnloadScene(Scene& scene) {
    while (!scene.roots.empty()) DestroyNow(scene.roots.back()->gameObject());
    scene.isLoaded = false;
}

} // namespace wg
