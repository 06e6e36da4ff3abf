#pragma once
// Spawns the current level at every reset (on Generation) and removes it when the game state is
// left. The level lives on a scene object of its own, so that what the board reads goes away with
// that object.
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/flow/Level.h"
#include "game/framework/BaseSingleton.h"

namespace wg {

// The spawned level's record, on the level's scene object.
class LevelInstance : public Behaviour {
    WG_COMPONENT(LevelInstance)

public:
    LevelInstance() = default;
    LevelInstance(const LevelInstance& other)
        : Behaviour(other), level(other.level), file(other.file), levelIndex(other.levelIndex) {}

    Level level;
    std::string file;
    int32_t levelIndex = -1;
};

class GenerationManager : public BaseSingleton<GenerationManager> {
    WG_COMPONENT(GenerationManager)

public:
    GenerationManager() = default;
    GenerationManager(const GenerationManager& other) : BaseSingleton(other) {}

    // The level spawned by the last generation; nullptr before the first, after its object was
    // destroyed, or when the level could not be read.
    const Level* GetSpawnedLevel() const;
    LevelInstance* GetSpawnedLevelInstance() const;

    void OnGeneration();
    // Loads the current level's file and spawns it at the origin. A file that cannot be read is
    // reported with its findings and nothing is spawned.
    void SpawnLevel();
    void DestroySpawnedLevel();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ObjectRef spawnedLevel;
};

} // namespace wg
