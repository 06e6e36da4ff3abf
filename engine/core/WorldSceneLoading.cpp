// The world's scenes: registration, loading (single or additive, now or in the next frame's
// platform events) and the callbacks that follow a load.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"

namespace wg {

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& e : _sceneRegistry)
        if (e.buildIndex == buildIndex) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    _sceneRegistry.push_back({buildIndex, std::move(name), std::move(builder)});
}

AsyncOperation& World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_unique<AsyncOperation>();
    op->buildIndex = buildIndex;
    AsyncOperation& ref = *op;
    _pendingLoads.push_back({std::move(op), mode});
    return ref;
}

void World::LoadScene(int buildIndex, LoadSceneMode mode) { PerformLoad(buildIndex, mode, nullptr); }

void World::PerformLoad(int buildIndex, LoadSceneMode mode, AsyncOperation* op) {
    const SceneEntry* entry = nullptr;
    for (auto& e : _sceneRegistry)
        if (e.buildIndex == buildIndex) entry = &e;
    if (!entry) {
        Log::Error(TextFormat::Concat("Scene ", std::to_string(buildIndex), " is not registered."));
        if (op) op->isDone = true;
        return;
    }
    if (mode == LoadSceneMode::Single) {
        for (auto& s : _scenes) UnloadScene(*s);
        _scenes.clear();
    }
    _scenes.push_back(std::make_unique<Scene>(Scene{buildIndex, entry->name, SceneKind::Regular, false, {}}));
    Scene& scene = *_scenes.back();
    // Room for the objects that come and go at the scene's top level in play (a rocket leaves its
    // jelly to fly from the root), so the list does not grow in the middle of a turn.
    constexpr std::size_t kReservedRoots = 256;
    scene.roots.reserve(kReservedRoots);
    if (mode == LoadSceneMode::Single || !_active) _active = &scene;
    Scene* outer = _building;
    _building = &scene;
    SceneBuilder builder = entry->builder; // the builder may register scenes
    builder(*this, scene);
    _building = outer;
    scene.isLoaded = true;
    const std::vector<Transform*> roots = scene.roots;
    for (Transform* root : roots)
        if (Resolve(root->gameObject().Ref())) RefreshActive(root->gameObject(), true);
    if (op) op->isDone = true;
    const auto callbacks = _sceneLoadedCallbacks;
    for (const auto& [id, cb] : callbacks) cb(scene, mode);
}

Scene* World::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : _scenes)
        if (s->buildIndex == buildIndex && s->isLoaded) return s.get();
    return nullptr;
}

Scene& World::ActiveScene() const {
    if (_active) return *_active;
    return *_scenes.front();
}

size_t World::LoadedSceneCount() const {
    return static_cast<size_t>(std::count_if(_scenes.begin(), _scenes.end(), [](const auto& s) { return s->isLoaded; }));
}

int World::AddSceneLoadedCallback(SceneLoadedCallback callback) {
    const int id = _nextCallbackId++;
    _sceneLoadedCallbacks.emplace_back(id, std::move(callback));
    return id;
}

void World::RemoveSceneLoadedCallback(int id) {
    std::erase_if(_sceneLoadedCallbacks, [id](const auto& p) { return p.first == id; });
}

} // namespace wg
