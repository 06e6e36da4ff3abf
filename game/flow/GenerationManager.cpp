/*
 * Builds the level object of an attempt and removes it again. Generation replaces the old level
 * with the current one, while ExitGameState only removes it. The level is held by a reference that
 * is looked up at each use, and when none could be loaded the getters return nullptr.
 */
#include "game/flow/GenerationManager.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelLoader.h"
#include "game/flow/LevelsManager.h"

namespace wg {

void GenerationManager::Awake() {
    BaseSingleton::Awake();
    LevelsManager::settings();
    GameEvents::Generation.Subscribe<&GenerationManager::OnGeneration>(this);
    GameEvents::ExitGameState.Subscribe<&GenerationManager::DestroySpawnedLevel>(this);
}

void GenerationManager::OnDestroy() {
    GameEvents::Generation.Unsubscribe<&GenerationManager::OnGeneration>(this);
    GameEvents::ExitGameState.Unsubscribe<&GenerationManager::DestroySpawnedLevel>(this);
    BaseSingleton::OnDestroy();
}

// An object can still be found after its destruction was requested; it already counts as gone,
// which is why DestroySpawnedLevel need not clear the reference.
LevelInstance* GenerationManager::GetSpawnedLevelInstance() const {
    GameObject* object = spawnedLevel.Get();
    if (!object || object->IsDestroyRequested()) return nullptr;
    return object->GetComponent<LevelInstance>();
}

const Level* GenerationManager::GetSpawnedLevel() const {
    const LevelInstance* instance = GetSpawnedLevelInstance();
    return instance ? &instance->level : nullptr;
}

// The old level goes first, so a failed spawn leaves no level rather than the previous one.
void GenerationManager::OnGeneration() {
    DestroySpawnedLevel();
    SpawnLevel();
}

void GenerationManager::DestroySpawnedLevel() {
    if (GameObject* object = spawnedLevel.Get()) object->GetWorld().Destroy(*object);
}

void GenerationManager::SpawnLevel() {
    const GameSettings::LevelSettings* list = LevelsManager::settings();
    const int32_t index = LevelsManager::GetLevelIndex(LevelsManager::GetLevel());
    // The sign is tested before the cast, since -1 as size_t would be a huge number.
    if (!list || index < 0 || static_cast<size_t>(index) >= list->levels.size()) {
        Log::Error("GenerationManager: there is no level to spawn (the level list is empty or unreadable)");
        return;
    }
    const std::string& file = list->levels[static_cast<size_t>(index)];
    LevelLoadResult loaded = LevelLoader::FromContent(file);
    if (!loaded.level) {
        loaded.WriteToLog();
        Log::Error(TextFormat::Concat("GenerationManager: level ", file, " cannot be played"));
        return;
    }
    GameObject& object = gameObject().GetWorld().CreateObject("Level " + file);
    object.transform().SetPosition(glm::vec3(0.0f));
    LevelInstance& instance = object.AddComponent<LevelInstance>();
    instance.level = std::move(*loaded.level);
    instance.file = file;
    instance.levelIndex = index;
    // Set last, so the getters never find a level whose fields are still being filled.
    spawnedLevel = object.Ref();
}

} // namespace wg
