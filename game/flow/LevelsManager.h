#pragma once
// Maps the player's level counter to a level of the list: the counter (stored "level", levels
// completed) gives the level number, numbers past the list replay it from loopLevelsFromLevel on,
// endlessly, and bonus levels are left out of the number shown to the player.
//
// Stored values are bounded when read and never rewritten behind the player's back: a negative
// counter reads as 0 and the level number saturates at the 32-bit limit. The loop start is taken
// into the list (at least 1, at most the number of levels).
//
// The list comes from GameSettings, fetched once per run; tests and tools may set their own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/BaseSingleton.h"
#include "game/presentation/GameSettings.h"

namespace wg {

class LevelsManager : public BaseSingleton<LevelsManager> {
    WG_COMPONENT(LevelsManager)

public:
    // The list the game plays, with which of its entries are bonus levels (the content format
    // carries no bonus marker, so the shipped list has none).
    struct LevelList {
        GameSettings::LevelSettings settings;
        std::vector<int32_t> bonusLevelIndexes;
    };

    // The current level number: stored "level" + 1 (1 on a fresh install).
    static int32_t GetLevel();
    static int32_t GetLevelsCount();
    // The list index for a level number (numbers below 1 map to the first level); -1 when the
    // list is empty.
    static int32_t GetLevelIndex(int32_t level);
    static int32_t GetLevelIndex() { return GetLevelIndex(GetLevel()); }
    // 1 during the first pass through the list, 2 during the first replay, and so on.
    static int32_t GetLevelLoops();
    static bool IsBonusLevel(int32_t levelIndex);
    static bool IsBonusLevel() { return IsBonusLevel(GetLevelIndex()); }
    // The number shown to the player: regular levels played up to and including this one (for a
    // bonus level, the regular level before it).
    static int32_t GetLevelConsideringBonusLevels(int32_t level, int32_t loops, int32_t levelIndex);
    static int32_t GetLevelConsideringBonusLevels();

    // The level list in use (the loop start already taken into the list); nullptr when
    // GameSettings cannot be read.
    static const GameSettings::LevelSettings* settings();
    // loopLevelsFromLevel - 1 up to the last index.
    static const std::vector<int32_t>& loopedLevelIndexes();

    // Replaces the list for the rest of the run (tests, tools); nothing goes back to GameSettings.
    static void UseLevelList(LevelList list);

    // Adds one to the stored counter; raised by the reset after a won level.
    void OnRequestLevelIncrease();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Cache;
    static Cache& GetCache();
};

} // namespace wg
