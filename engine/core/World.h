#pragma once
// The engine's world: every scene object, the scenes, the frame loop and its clocks. One world is
// current at a time (the game's, or a test's).
//
// One frame, always in this order:
//   1. platform events (input, focus and pause, finished scene loads) posted by the back end;
//   2. Start of every behaviour that became active and enabled since the last frame;
//   3. Update of input components, then of the input manager, then of every other behaviour, each
//      group in creation order;
//   4. the tween engine's step;
//   5. delayed calls and routines;
//   6. LateUpdate, in creation order;
//   7. destruction of what was destroyed during the frame.
// A renderer reads the scene after StepFrame returns.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace wg {

namespace tween {
class TweenEngine;
}

struct TimeState {
    float deltaTime = 0.0f;         // scaled, seconds
    float unscaledDeltaTime = 0.0f; // seconds
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f; // a stall never becomes one huge step of game time
};

using SceneBuilder = std::function<void(World&, Scene&)>;
using SceneLoadedCallback = std::function<void(Scene&, LoadSceneMode)>;

class World {
public:
    World();
    // Differs for every world made in this process, even one made where an earlier one stood.
    uint64_t Serial() const { return _serial; }
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- objects
    // A new active object, in the scene being loaded or else the active scene (or under parent).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // The same for a literal name: the string is made here once, not at each of hundreds of calls.
    GameObject& CreateObject(const char* name, Transform* parent = nullptr);
    // An object that is never woken or updated, only copied by Instantiate.
    GameObject& CreateTemplate(std::string name);
    GameObject& CreateTemplate(const char* name);
    // Deep copy of `original` and its children with all their components. The copy wakes inside
    // this call when it ends up active in a loaded scene.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    // Deferred to the end of the frame; asking twice is harmless. Tearing down costs time linear
    // in the number of objects and components going (scene unloads and the world's own end too),
    // plus, for each object whose parent stays, the search among that parent's children.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Resolve(ObjectRef ref) const;
    size_t ObjectCount() const { return _liveObjects; }

    // --- queries
    // Every T on every object of the loaded scenes (then the kept objects), root by root, depth
    // first, in sibling order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachLoadedRoot([&](GameObject& root) { root.GetComponentsInChildren(out, includeInactive); });
        return out;
    }
    // The same into `out` (emptied first), so a caller that keeps its list allocates nothing.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        ForEachLoadedRoot([&](GameObject& root) { root.GetComponentsInChildren(out, includeInactive); });
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    GameObject* FindWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    // Every root of the loaded scenes, then the kept objects, in the order of FindObjectsOfType.
    // Allocates nothing, so a renderer can walk the scene every frame.
    template <class Fn>
    void VisitLoadedRoots(Fn&& fn) const {
        for (const auto& s : _scenes)
            if (s->isLoaded)
                for (Transform* root : s->roots) fn(root->gameObject());
        for (Transform* root : _keptScene->roots) fn(root->gameObject());
    }

    // --- scenes
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // The load happens in the next frame's platform events; done is set after its objects woke.
    AsyncOperation& LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    void LoadScene(int buildIndex, LoadSceneMode mode);
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene& ActiveScene() const;
    size_t LoadedSceneCount() const;
    // Called after every scene load, once the scene's objects have woken and been enabled.
    int AddSceneLoadedCallback(SceneLoadedCallback callback);
    void RemoveSceneLoadedCallback(int id);

    // --- time and the loop
    TimeState& Time() { return _time; }
    const TimeState& Time() const { return _time; }
    void StepFrame(float unscaledDt);
    // Queued for the next frame's platform events.
    void PostPlatformEvent(std::function<void()> event);
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);

    RoutineScheduler& Routines() { return _routines; }
    tween::TweenEngine& Tweens() { return *_tweens; }

    // Engine internals, called by GameObject, Transform and Behaviour.
    void OnHierarchyChanged(GameObject& object);
    void OnActiveChanged(GameObject& object);
    void OnComponentAdded(GameObject& object, Component& component);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    bool IsLive(const GameObject& object) const;

private:
    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct SceneEntry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        std::unique_ptr<AsyncOperation> op;
        LoadSceneMode mode;
    };

    GameObject& NewObject(std::string name, Scene* scene);
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map);
    void RefreshActive(GameObject& object, bool parentActive);
    void Wake(Behaviour& b);
    void Disable(Behaviour& b);
    void RegisterForUpdate(Behaviour& b);
    void RunPendingStarts();
    void RunUpdates(UpdatePhase phase);
    void RunLateUpdates();
    void MergePendingUpdates();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void UnloadScene(Scene& scene);
    void PerformLoad(int buildIndex, LoadSceneMode mode, AsyncOperation* op);
    void ForEachLoadedRoot(FunctionRef<void(GameObject&)> fn) const;
    // Depth first over the loaded scenes, active objects only.
    GameObject* FindFirstActive(FunctionRef<bool(const GameObject&)> match) const;
    void ForEachBehaviour(FunctionRef<void(Behaviour&)> fn);

    TimeState _time;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    size_t _liveObjects = 0;
    uint64_t _nextCreationIndex = 1;

    std::vector<Behaviour*> _mergeScratch; // MergePendingUpdates' newcomers of one list
    uint64_t _serial = 0;
    std::vector<std::unique_ptr<Scene>> _scenes; // regular scenes in load order
    std::unique_ptr<Scene> _keptScene;
    std::unique_ptr<Scene> _templateScene;
    Scene* _building = nullptr;
    std::vector<SceneEntry> _sceneRegistry;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<PendingLoad> _finishedLoads;
    Scene* _active = nullptr;
    std::vector<std::pair<int, SceneLoadedCallback>> _sceneLoadedCallbacks;
    int _nextCallbackId = 1;

    // Awake behaviours by what the loop asks of them, each list in creation order. Entries of
    // destroyed behaviours, of started ones (in the start list) and of ones found to have no
    // Update or LateUpdate become null and are swept at the end of the frame.
    enum ListKind : size_t { kAllList, kStartList, kInputList, kInputManagerList, kDefaultList, kLateList, kListCount };
    static constexpr size_t kPendingSlot = kListCount; // the slot a behaviour has in _pendingUpdate
    std::array<std::vector<Behaviour*>, kListCount> _lists;
    std::vector<Behaviour*> _pendingUpdate;
    bool _listsHaveHoles = false;
    // Clears the behaviour's entries through the slots it keeps; no list is searched.
    void ForgetBehaviour(Behaviour* b);
    // Tells every behaviour of a list where it stands, after the list's order changed.
    void IndexList(ListKind kind);
    // By reference: an entry whose object went with an earlier one no longer resolves.
    std::vector<ObjectRef> _destroyQueue;
    std::vector<std::pair<ObjectRef, Component*>> _componentDestroyQueue;
    // Scratch of RefreshActive, kept so that activating objects allocates nothing. The order list
    // is a stack: a refresh started from a wake-up appends above its caller's entries.
    std::vector<std::pair<GameObject*, bool>> _refreshWalk;
    std::vector<GameObject*> _refreshOrder;
    std::vector<std::function<void()>> _platformEvents;
    std::vector<std::function<void()>> _platformEventsRunning;

    RoutineScheduler _routines;
    std::unique_ptr<tween::TweenEngine> _tweens;
    World* _previous = nullptr;
};

namespace Time {
inline float DeltaTime() { return World::Current()->Time().deltaTime; }
inline float UnscaledDeltaTime() { return World::Current()->Time().unscaledDeltaTime; }
inline float TimeScale() { return World::Current()->Time().timeScale; }
inline void SetTimeScale(float scale) { World::Current()->Time().timeScale = scale; }
} // namespace Time

} // namespace wg
