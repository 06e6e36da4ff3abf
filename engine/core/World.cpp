/*
 * Runs a game world: it makes and clones objects in reusable slots, wakes and disables their
 * behaviours, and steps them through each frame. A behaviour enters _pendingUpdate when it first
 * wakes, is merged in creation order into the per-purpose lists, gets Start once, and only then
 * its updates. List entries are nulled rather than erased while loops run, so the positions kept
 * in _worldListSlots stay right. Creating, cloning and activating all end in RefreshActive, so an
 * object must be linked to its parent or scene before that call.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#if __has_include("engine/tween/TweenEngine.h")
#include "engine/tween/TweenEngine.h"
#define WG_HAS_TWEENS 1
#else
namespace wg::tween {
class TweenEngine {};
}
#endif

namespace wg {

namespace {
// The newest live world. Each world remembers the one before it and puts it back on destruction,
// so nested worlds must be destroyed newest first.
World* g_current = nullptr;
} // namespace

World* World::Current() { return g_current; }

World::World() {
    static uint64_t made = 0;
    _serial = ++made;
    _previous = g_current;
    g_current = this;
    _slots.reserve(1024);
    for (auto& list : _lists) list.reserve(1024);
    _pendingUpdate.reserve(256);
    _destroyQueue.reserve(256);
    _keptScene = std::make_unique<Scene>(Scene{-1, "DontDestroyOnLoad", SceneKind::DontDestroyOnLoad, true, {}});
    // isLoaded stays false here, which together with the kind makes IsLive refuse templates, so
    // their behaviours never wake.
    _templateScene = std::make_unique<Scene>(Scene{-1, "Templates", SceneKind::Templates, false, {}});
    _scenes.push_back(std::make_unique<Scene>(Scene{-1, "Untitled", SceneKind::Regular, true, {}}));
#ifdef WG_HAS_TWEENS
    _tweens = std::make_unique<tween::TweenEngine>();
#endif
}

World::~World() {
#ifdef WG_HAS_TWEENS
    // Tweens go first, so none is left running on objects that the unloads below take down. The
    // second KillAll catches those started by OnDisable or OnDestroy.
    _tweens->KillAll();
#endif
    // Everything is taken down with its OnDisable and OnDestroy, so subscriptions are released.
    for (auto& scene : _scenes) UnloadScene(*scene);
    UnloadScene(*_keptScene);
    UnloadScene(*_templateScene);
    _routines.StopAllEverywhere();
#ifdef WG_HAS_TWEENS
    _tweens->KillAll();
#endif
    // Restored last, so teardown callbacks still find this world through Current().
    g_current = _previous;
}

// ----------------------------------------------------------------------------- objects

GameObject& World::NewObject(std::string name, Scene* scene) {
    // Freed slots are reused last in, first out, before the table grows. The new object's
    // reference carries the slot's present generation, which is what Resolve compares.
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
    }
    Slot& s = _slots[slot];
    s.object = std::make_unique<GameObject>(*this, std::move(name), ObjectRef{slot, s.generation}, scene);
    ++_liveObjects;
    return *s.object;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    // A parent decides the scene; without one, the scene being built wins over the active scene,
    // so objects made by a scene's builder land in that scene.
    Scene* scene = parent ? parent->gameObject().GetScene() : (_building ? _building : &ActiveScene());
    GameObject& o = NewObject(std::move(name), scene);
    if (parent) {
        o._transform._parent = parent;
        parent->_children.push_back(&o._transform);
        o._transform.MarkWorldDirty(Transform::kWorldAll);
    } else {
        scene->roots.push_back(&o._transform);
    }
    RefreshActive(o, parent ? parent->gameObject().ActiveInHierarchy() : true);
    return o;
}

GameObject& World::CreateObject(const char* name, Transform* parent) { return CreateObject(std::string(name), parent); }

GameObject& World::CreateTemplate(const char* name) { return CreateTemplate(std::string(name)); }

GameObject& World::CreateTemplate(std::string name) {
    GameObject& o = NewObject(std::move(name), _templateScene.get());
    _templateScene->roots.push_back(&o._transform);
    // Only sets the active flags: the template scene is not live, so RefreshActive wakes nothing
    // in it.
    RefreshActive(o, true);
    return o;
}

// Copies depth first, parent before children, and records every object and component pair in the
// map. No user wake-up code runs here: Instantiate does that once the whole tree exists.
GameObject& World::CopyTree(const GameObject& original, Transform* parent, CloneMap& map) {
    Scene* scene = parent ? parent->gameObject().GetScene() : (_building ? _building : &ActiveScene());
    GameObject& copy = NewObject(original._name, scene);
    map.Add(&original, &copy);
    copy._tag = original._tag;
    copy._layer = original._layer;
    // Only the object's own flag is copied. Whether it is active in the hierarchy depends on the
    // new parent and is worked out by RefreshActive.
    copy._activeSelf = original._activeSelf;
    copy._transform._localPosition = original._transform._localPosition;
    copy._transform._localRotation = original._transform._localRotation;
    copy._transform._localScale = original._transform._localScale;
    copy._transform.MarkWorldDirty(Transform::kWorldAll);
    if (parent) {
        copy._transform._parent = parent;
        parent->_children.push_back(&copy._transform);
    } else {
        scene->roots.push_back(&copy._transform);
    }
    for (const auto& c : original._components) {
        // A component already marked for destruction gets no copy and no map entry, so OnCloned
        // cannot find a counterpart for it.
        if (c->IsDestroyRequested()) continue;
        std::unique_ptr<Component> clone = c->CloneComponent();
        Component& cloned = *clone;
        cloned._gameObject = &copy;
        // Copies get fresh indices, so they start and update after everything created earlier,
        // whatever the age of the original.
        cloned._creationIndex = _nextCreationIndex++;
        copy._components.push_back(std::move(clone));
        map.Add(c.get(), &cloned);
    }
    for (const Transform* child : original._transform._children) CopyTree(child->gameObject(), &copy._transform, map);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    CloneMap map;
    GameObject& copy = CopyTree(original, parent, map);
    copy._name = original._name + "(Clone)";
    // Without this, the copied local values apply under the new parent. With an unrotated,
    // unscaled parent at x = 10, an original at world and local x = 2 would land at 12; here it
    // stays at 2. Scale is not adjusted: the local scale is kept.
    if (parent && worldPositionStays) {
        copy._transform.SetPosition(original._transform.Position());
        copy._transform.SetRotation(original._transform.Rotation());
    }
    // Let every copy point at its own parts before anything wakes.
    std::vector<GameObject*> stack{&copy};
    // The stack visits the last child first, so OnCloned must not rely on sibling order.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->_components) c->OnCloned(map);
        for (Transform* child : o->_transform._children) stack.push_back(&child->gameObject());
    }
    RefreshActive(copy, parent ? parent->gameObject().ActiveInHierarchy() : true);
    return copy;
}

// Keeps the whole tree, not just this object: a child cannot outlive the scene its root belongs
// to. No active flag changes, so nothing is woken or disabled.
void World::DontDestroyOnLoad(GameObject& object) {
    Transform* root = &object._transform;
    while (root->_parent) root = root->_parent;
    GameObject& r = root->gameObject();
    if (r._scene == _keptScene.get() || r._scene->kind == SceneKind::Templates) return;
    auto& roots = r._scene->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    r.MoveToScene(_keptScene.get());
    _keptScene->roots.push_back(root);
}

// Null references, slots beyond the table and outdated generations all give nullptr. A reference
// to slot 5, generation 3 fails once that slot holds generation 4.
GameObject* World::Resolve(ObjectRef ref) const {
    if (ref.generation == 0 || ref.slot >= _slots.size()) return nullptr;
    const Slot& s = _slots[ref.slot];
    return (s.generation == ref.generation) ? s.object.get() : nullptr;
}

bool World::IsLive(const GameObject& object) const {
    return object._scene && object._scene->isLoaded && object._scene->kind != SceneKind::Templates;
}

// ----------------------------------------------------------------------------- lifecycle

void World::RegisterForUpdate(Behaviour& b) {
    // Remembers the entry's position so that it can be cleared directly, without searching the
    // list.
    b._worldListSlots[kPendingSlot] = static_cast<uint32_t>(_pendingUpdate.size());
    _pendingUpdate.push_back(&b);
}

// Safe to repeat: Awake runs once, even for a disabled behaviour, and OnEnable once per enabling.
// Each flag is set before its callback, so a callback that leads back here does not run it twice.
void World::Wake(Behaviour& b) {
    if (!b._awoken) {
        b._awoken = true;
        // Read once, so a behaviour stays in the update list chosen at its first wake.
        b._phase = b.Phase();
        RegisterForUpdate(b);
        b.Awake();
    }
    const GameObject& o = b.gameObject();
    // Checked after Awake, which may itself have disabled the behaviour, deactivated its object or
    // already led to OnEnable.
    if (b._enabled && !b._enableCalled && o._activeInHierarchy && !b._destroyCalled) {
        b._enableCalled = true;
        b.OnEnable();
    }
}

void World::Disable(Behaviour& b) {
    if (!b._enableCalled) return;
    b._enableCalled = false;
    b.OnDisable();
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    // Flags first, for the whole subtree, so that wake-up code sees a consistent hierarchy. This
    // walk calls no user code, so its scratch is never shared with a nested refresh.
    const size_t base = _refreshOrder.size();
    // Children are pushed last to first and so popped first to last. For children A and B, where A
    // has a child A1, the order is parent, A, A1, B.
    _refreshWalk.clear();
    _refreshWalk.emplace_back(&object, parentActive);
    while (!_refreshWalk.empty()) {
        const auto [o, pa] = _refreshWalk.back();
        _refreshWalk.pop_back();
        o->_activeInHierarchy = pa && o->_activeSelf;
        _refreshOrder.push_back(o);
        const auto& ch = o->_transform._children;
        for (size_t i = ch.size(); i-- > 0;) _refreshWalk.emplace_back(&ch[i]->gameObject(), o->_activeInHierarchy);
    }
    // Wake-up code may refresh other objects, which pushes above `end` and pops back to it; read
    // by index because that may also grow the buffer.
    const size_t end = _refreshOrder.size();
    // Each nested call works above its own base. With base 0 and end 3, a nested refresh of two
    // objects uses entries 3 and 4, then shrinks the buffer back to 3.
    for (size_t k = base; k < end; ++k) {
        GameObject* o = _refreshOrder[k];
        if (!IsLive(*o)) continue;
        // The size is read again each time because Awake or OnEnable may add components. Those may
        // have woken already, in which case Wake does nothing more.
        for (size_t i = 0; i < o->_components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->_components[i].get());
            if (!b || b->_destroyCalled) continue;
            // Uses the flag as it is now, not as the walk left it, since an earlier callback in
            // this loop may have changed it.
            if (o->_activeInHierarchy) {
                Wake(*b);
            } else if (b->_awoken) {
                Disable(*b);
                // Deactivating the object ends its behaviours' routines. Disabling only the
                // behaviour, in OnBehaviourEnabledChanged, leaves them running.
                _routines.StopAll(b);
            }
        }
    }
    _refreshOrder.resize(base);
}

void World::OnActiveChanged(GameObject& object) {
    const Transform* p = object._transform._parent;
    RefreshActive(object, p ? p->gameObject()._activeInHierarchy : true);
}

void World::OnHierarchyChanged(GameObject& object) { OnActiveChanged(object); }

void World::OnComponentAdded(GameObject& object, Component& component) {
    component._creationIndex = _nextCreationIndex++;
    // A component added to an inactive object, or while its scene is still being built, waits for
    // a later RefreshActive to wake it.
    if (!IsLive(object) || !object._activeInHierarchy) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) Wake(*b);
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
    const GameObject& o = b.gameObject();
    if (!IsLive(o) || !o._activeInHierarchy) return;
    if (b._enabled) Wake(b);
    else Disable(b);
}

// ----------------------------------------------------------------------------- frame loop

void World::IndexList(ListKind kind) {
    // Needed after every merge, because insertion shifts entries and the recorded positions would
    // then point at other behaviours.
    auto& list = _lists[kind];
    for (size_t i = 0; i < list.size(); ++i)
        if (Behaviour* b = list[i]) b->_worldListSlots[kind] = static_cast<uint32_t>(i);
}

void World::MergePendingUpdates() {
    // Entries of behaviours destroyed before they were merged were cleared in place.
    std::erase(_pendingUpdate, nullptr);
    if (_pendingUpdate.empty()) return;
    // The null checks let the merge below compare against cleared entries.
    auto byCreation = [](const Behaviour* a, const Behaviour* b) {
        return a && b && a->_creationIndex < b->_creationIndex;
    };
    // Creation indices are unique, so it does not matter that this sort is not stable.
    HeapSort(_pendingUpdate.begin(), _pendingUpdate.end(), byCreation);
    // A stable merge from the back through a kept list: the library's in-place merge takes a
    // buffer from the heap.
    // A plain function for the filter: one merge loop instead of one per list.
    auto mergeInto = [&](ListKind kind, bool (*wanted)(const Behaviour&)) {
        auto& list = _lists[kind];
        _mergeScratch.clear();
        for (Behaviour* b : _pendingUpdate)
            if (wanted(*b)) _mergeScratch.push_back(b);
        if (_mergeScratch.empty()) return;
        std::size_t i = list.size();
        list.resize(list.size() + _mergeScratch.size());
        std::size_t j = _mergeScratch.size();
        std::size_t k = list.size();
        // Fills from the back, larger index first. Merging 4, 7 into 2, 5, 9 places 9, 7, 5, then
        // 4; 2 is already in place, so the loop can stop when the new entries run out.
        while (j > 0) {
            if (i > 0 && byCreation(_mergeScratch[j - 1], list[i - 1]))
                list[--k] = list[--i];
            else
                list[--k] = _mergeScratch[--j];
        }
        IndexList(kind);
    };
    mergeInto(kAllList, [](const Behaviour&) { return true; });
    mergeInto(kStartList, [](const Behaviour& b) { return !b._started; });
    mergeInto(kInputList, [](const Behaviour& b) { return b._phase == UpdatePhase::Input; });
    mergeInto(kInputManagerList, [](const Behaviour& b) { return b._phase == UpdatePhase::InputManager; });
    mergeInto(kDefaultList, [](const Behaviour& b) { return b._phase == UpdatePhase::Default; });
    mergeInto(kLateList, [](const Behaviour&) { return true; });
    _pendingUpdate.clear();
}

void World::RunPendingStarts() {
    auto& list = _lists[kStartList];
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // Inactive behaviours keep their entry and are tried again each frame until they can
        // start.
        if (!b || !b->IsActiveAndEnabled()) continue;
        list[i] = nullptr;
        _listsHaveHoles = true;
        if (b->_started) continue;
        // Set before the call, so the behaviour already counts as started if Start leads to code
        // that checks it. Behaviours woken by Start go to _pendingUpdate, outside this list.
        b->_started = true;
        b->Start();
    }
}

void World::RunUpdates(UpdatePhase phase) {
    auto& list = _lists[phase == UpdatePhase::Input          ? kInputList
                        : phase == UpdatePhase::InputManager ? kInputManagerList
                                                             : kDefaultList];
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->_started || !b->IsActiveAndEnabled()) continue;
        // The entry is dropped for good: a behaviour is registered only at its first wake, so
        // nothing brings it back into this list.
        if (b->_hasNoUpdate) {
            list[i] = nullptr;
            _listsHaveHoles = true;
            continue;
        }
        b->Update();
    }
}

void World::RunLateUpdates() {
    auto& list = _lists[kLateList];
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->_started || !b->IsActiveAndEnabled()) continue;
        if (b->_hasNoLateUpdate) {
            list[i] = nullptr;
            _listsHaveHoles = true;
            continue;
        }
        b->LateUpdate();
    }
}

void World::StepFrame(float unscaledDt) {
    // Written as a negated comparison so that NaN, like a negative step, becomes 0 instead of
    // spreading into the clocks.
    if (!(unscaledDt >= 0.0f)) unscaledDt = 0.0f;
    _time.unscaledDeltaTime = unscaledDt;
    // The cap comes before the scale and applies to scaled time only. With a cap of 0.1 and a
    // scale of 2, a step of 0.5 gives deltaTime 0.2, while unscaledDeltaTime remains 0.5.
    _time.deltaTime = std::min(unscaledDt, _time.maximumDeltaTime) * _time.timeScale;
    _time.time += static_cast<double>(_time.deltaTime);
    _time.unscaledTime += static_cast<double>(unscaledDt);
    ++_time.frameCount;

    // 1. platform events, then scene loads asked for before this frame.
    _platformEventsRunning.swap(_platformEvents);
    // Runs from a separate list, so an event that posts another does not grow the one being
    // walked; the new event waits for the next frame.
    for (auto& e : _platformEventsRunning) e();
    _platformEventsRunning.clear();
    if (!_pendingLoads.empty()) {
        std::vector<PendingLoad> loads;
        // Taken out first, so a load requested by waking objects is queued for the next frame.
        loads.swap(_pendingLoads);
        for (auto& l : loads) {
            PerformLoad(l.op->buildIndex, l.mode, l.op.get());
        }
        // Operations stay readable until the next load finishes; keep the last batch alive.
        _finishedLoads.swap(loads);
    }

    // 2. Start, 3. updates
    MergePendingUpdates();
    RunPendingStarts();
    RunUpdates(UpdatePhase::Input);
    RunUpdates(UpdatePhase::InputManager);
    RunUpdates(UpdatePhase::Default);

    // 4. tweens
#ifdef WG_HAS_TWEENS
    _tweens->Step(_time.deltaTime, unscaledDt);
#endif
    // 5. delayed calls and routines
    _routines.Step(_time.deltaTime, unscaledDt);
    // 6. late updates
    RunLateUpdates();
    // 7. destruction
    FlushDestroyed();
    // Behaviours woken during this frame join the lists now, but their Start waits for the next
    // frame.
    MergePendingUpdates();
}

void World::PostPlatformEvent(PostedEvent event) { _platformEvents.push_back(std::move(event)); }

void World::ForEachBehaviour(FunctionRef<void(Behaviour&)> fn) {
    const auto& all = _lists[kAllList];
    for (size_t i = 0; i < all.size(); ++i)
        if (Behaviour* b = all[i]; b && b->IsActiveAndEnabled()) fn(*b);
}

void World::NotifyFocus(bool hasFocus) {
    PostPlatformEvent([this, hasFocus] {
        // Behaviours woken since the last merge, perhaps by an earlier event in this batch, would
        // otherwise miss the call. It can reach a behaviour before its Start.
        MergePendingUpdates();
        ForEachBehaviour([hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
    });
}

void World::NotifyPause(bool paused) {
    PostPlatformEvent([this, paused] {
        MergePendingUpdates();
        ForEachBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    });
}

// ----------------------------------------------------------------------------- queries

void World::ForEachLoadedRoot(FunctionRef<void(GameObject&)> fn) const {
    for (const auto& s : _scenes)
        if (s->isLoaded)
            for (Transform* root : s->roots) fn(root->gameObject());
    // Kept objects come after all loaded scenes, so a match in a loaded scene wins. Templates are
    // not visited.
    for (Transform* root : _keptScene->roots) fn(root->gameObject());
}

GameObject* World::FindFirstActive(FunctionRef<bool(const GameObject&)> match) const {
    GameObject* found = nullptr;
    std::vector<GameObject*> stack;
    ForEachLoadedRoot([&](GameObject& root) {
        if (found) return;
        stack.assign(1, &root);
        while (!stack.empty() && !found) {
            GameObject* o = stack.back();
            stack.pop_back();
            // An inactive object hides its whole subtree, so its children are not even pushed.
            if (!o->_activeInHierarchy) continue;
            if (match(*o)) found = o;
            const auto& ch = o->_transform._children;
            for (size_t i = ch.size(); i-- > 0;) stack.push_back(&ch[i]->gameObject());
        }
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindFirstActive([tag](const GameObject& o) { return o.CompareTag(tag); });
}

GameObject* World::Find(std::string_view name) const {
    return FindFirstActive([name](const GameObject& o) { return o.Name() == name; });
}

} // namespace wg
