/*
 * Turns the stored count of completed levels into a level number, a list index, a loop count and
 * the number shown to the player. The static queries share one lazily filled cache: settings()
 * fetches the list on first use and loopedLevelIndexes() derives the replayed indexes from it. The
 * counter is not cached but read from PlayerPrefs at each query. An awake instance listens for
 * RequestLevelIncrease and raises it.
 */
#include "game/flow/LevelsManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/StaticState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameEvents.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/SettingsAssetManager.h"

namespace wg {

struct LevelsManager::Cache {
    std::optional<LevelList> list;
    std::vector<int32_t> loopedLevelIndexes;
    bool loopedBuilt = false;
};

LevelsManager::Cache& LevelsManager::GetCache() {
    // The reset is registered once, on first use, and empties the cache in place, so the pointer
    // kept here stays valid.
    static Cache* cache = [] {
        static Cache c;
        StaticState::RegisterReset("LevelsManager", [] { c = Cache{}; });
        return &c;
    }();
    return *cache;
}

namespace {

int32_t StoredLevelsCompleted() {
    return std::max(PlayerPrefs::GetInt(PrefsKeysGame::LevelKey, 0), int32_t{0});
}

// Stops at the largest value, because signed overflow is undefined behaviour.
int32_t PlusOne(int32_t value) { return value == std::numeric_limits<int32_t>::max() ? value : value + 1; }

} // namespace

void LevelsManager::UseLevelList(LevelList list) {
    Cache& cache = GetCache();
    list.settings.OnValidate();
    cache.list = std::move(list);
    // The looped indexes depend on the list's length and loop start, so they must go whenever the
    // list changes.
    cache.loopedLevelIndexes.clear();
    cache.loopedBuilt = false;
}

const GameSettings::LevelSettings* LevelsManager::settings() {
    Cache& cache = GetCache();
    if (!cache.list) {
        const GameSettings* gameSettings = SettingsAssetManager::GetSettingsAsset<GameSettings>();
        // A failed fetch is not remembered: the list stays unset and the next call tries again.
        if (!gameSettings) return nullptr;
        LevelList list;
        list.settings = gameSettings->levelSettings;
        list.settings.OnValidate();
        cache.list = std::move(list);
    }
    return &cache.list->settings;
}

const std::vector<int32_t>& LevelsManager::loopedLevelIndexes() {
    Cache& cache = GetCache();
    // With 5 levels and a loop start of 3 this gives 2, 3, 4. Without settings the result is empty
    // and the flag stays false, so a later call can still build it.
    if (!cache.loopedBuilt) {
        if (const GameSettings::LevelSettings* s = settings()) {
            const int32_t count = GetLevelsCount();
            for (int32_t i = std::max(s->loopLevelsFromLevel - 1, 0); i < count; ++i)
                cache.loopedLevelIndexes.push_back(i);
            cache.loopedBuilt = true;
        }
    }
    return cache.loopedLevelIndexes;
}

int32_t LevelsManager::GetLevel() { return PlusOne(StoredLevelsCompleted()); }

int32_t LevelsManager::GetLevelsCount() {
    const GameSettings::LevelSettings* s = settings();
    return s ? static_cast<int32_t>(s->levels.size()) : 0;
}

int32_t LevelsManager::GetLevelIndex(int32_t level) {
    const int32_t count = GetLevelsCount();
    if (count == 0) return -1;
    if (level < 1) return 0;
    if (level <= count) return level - 1;
    const std::vector<int32_t>& looped = loopedLevelIndexes();
    const int64_t length = static_cast<int64_t>(looped.size());
    // With 5 levels looping from 3, level 8 gives (8 - 3) % 3 = 2, the third looped index, 4. The
    // length is not zero because validation keeps the loop start within the list.
    int64_t k = (int64_t{level} - settings()->loopLevelsFromLevel) % length;
    if (k < 0) k += length;
    return looped[static_cast<size_t>(k)];
}

int32_t LevelsManager::GetLevelLoops() {
    const int32_t level = GetLevel();
    const int32_t count = GetLevelsCount();
    if (count == 0 || level <= count) return 1;
    const int64_t length = static_cast<int64_t>(loopedLevelIndexes().size());
    // In the same list levels 6 to 8 give 2, and level 9 gives 6 / 3 + 1 = 3.
    return static_cast<int32_t>((int64_t{level} - settings()->loopLevelsFromLevel) / length + 1);
}

bool LevelsManager::IsBonusLevel(int32_t levelIndex) {
    if (!settings()) return false;
    const std::vector<int32_t>& bonus = GetCache().list->bonusLevelIndexes;
    return std::find(bonus.begin(), bonus.end(), levelIndex) != bonus.end();
}

int32_t LevelsManager::GetLevelConsideringBonusLevels(int32_t level, int32_t loops, int32_t levelIndex) {
    const GameSettings::LevelSettings* s = settings();
    if (!s) return level;
    int64_t inLoop = 0;
    int64_t upToHere = 0;
    for (int32_t index = 0; index < GetLevelsCount(); ++index) {
        if (!IsBonusLevel(index)) continue;
        if (index >= s->loopLevelsFromLevel - 1) ++inLoop;
        if (index <= levelIndex) ++upToHere;
    }
    // Takes off the bonus levels of the finished passes, then those up to this index in the
    // current one. With 5 levels looping from 3 and index 3 a bonus, level 8 (loop 2, index 4)
    // shows -1 + 8 - 1 = 6.
    const int64_t shown = (1 - int64_t{loops}) * inLoop + level - upToHere;
    return static_cast<int32_t>(
        std::clamp<int64_t>(shown, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t LevelsManager::GetLevelConsideringBonusLevels() {
    const int32_t level = GetLevel();
    return GetLevelConsideringBonusLevels(level, GetLevelLoops(), GetLevelIndex(level));
}

void LevelsManager::OnRequestLevelIncrease() {
    PlayerPrefs::SetInt(PrefsKeysGame::LevelKey, PlusOne(StoredLevelsCompleted()));
}

void LevelsManager::Awake() {
    BaseSingleton::Awake();
    GameEvents::RequestLevelIncrease.Subscribe<&LevelsManager::OnRequestLevelIncrease>(this);
}

void LevelsManager::OnDestroy() {
    GameEvents::RequestLevelIncrease.Unsubscribe<&LevelsManager::OnRequestLevelIncrease>(this);
    BaseSingleton::OnDestroy();
}

} // namespace wg
