#pragma once
// The flow managers on one scene object, over a small level list, as the main scene holds them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Json.h"

#include "engine/core/World.h"
#include "game/flow/BonusLevelCoinsResetorManager.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GenerationManager.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/LevelsManager.h"

namespace wg::test {

struct FlowScene {
    GameObject* object = nullptr;
    LevelsManager* levels = nullptr;
    GenerationManager* generation = nullptr;
    CoinsManager* coins = nullptr;
    BonusLevelCoinsResetorManager* bonus = nullptr;
    GlobalGameManager* manager = nullptr;

    GlobalGameManager::GlobalGameManagerStateGame& Game() const { return *manager->GetGameState(); }

    // The shipped levels 1-3, replayed from level 2.
    static void UseSmallLevelList(std::vector<int32_t> bonusIndexes = {}) {
        LevelsManager::LevelList list;
        list.settings.loopLevelsFromLevel = 2;
        list.settings.levels = {"levels/001.json", "levels/002.json", "levels/003.json"};
        list.bonusLevelIndexes = std::move(bonusIndexes);
        LevelsManager::UseLevelList(std::move(list));
    }

    static FlowScene Build(World& world, const std::string& name = "Managers") {
        FlowScene s;
        s.object = &world.CreateObject(name);
        s.levels = &s.object->AddComponent<LevelsManager>();
        s.generation = &s.object->AddComponent<GenerationManager>();
        s.coins = &s.object->AddComponent<CoinsManager>();
        s.bonus = &s.object->AddComponent<BonusLevelCoinsResetorManager>();
        s.manager = &s.object->AddComponent<GlobalGameManager>();
        return s;
    }

    // What the scene loader raises once the main scene is up.
    static void SceneReady() {
        GlobalEvents::ScenePreLoadedAfterSplash.Call();
        GlobalEvents::SceneLoadedAfterSplash.Call();
        GlobalEvents::ScenePostLoadedAfterSplash.Call();
    }
};

// The integers of a prefs.json as the disk holds them now (empty when there is no file).
inline std::map<std::string, int64_t> IntsOnDisk(const std::filesystem::path& file) {
    std::map<std::string, int64_t> out;
    std::ifstream in(file, std::ios::binary);
    if (!in) return out;
    std::stringstream text;
    text << in.rdbuf();
    const Json doc = ParseJson(text.str()).value_or(Json());
    if (!doc.Contains("int")) return out;
    for (const auto& [key, value] : doc["int"].Members()) out[key] = value.Int();
    return out;
}

} // namespace wg::test
