/*
 * Tests how a stored, ever-growing level counter is mapped to a place in a finite level list, to a
 * loop count and to the number shown to the player. Each test installs a list with UseList, stores
 * a counter in PlayerPrefs and then asks the static getters of LevelsManager. The list and the
 * stored counter are shared state outside the fixture object, so a test sets what it depends on
 * before it reads.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LevelsManager.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class LevelsManagerTest : public test::GameWorldTest {
protected:
    // loopFrom is a level number counted from 1, while the bonus entries are list indexes counted
    // from 0: bonus index 3 is level 4.
    static void UseList(int count, int loopFrom, std::vector<int32_t> bonus = {}) {
        LevelsManager::LevelList list;
        list.settings.loopLevelsFromLevel = loopFrom;
        for (int i = 1; i <= count; ++i) list.settings.levels.push_back("levels/" + std::to_string(i) + ".json");
        list.bonusLevelIndexes = std::move(bonus);
        LevelsManager::UseLevelList(std::move(list));
    }
    // The stored value counts from 0, one less than the level number.
    static void PlayLevel(int32_t level) { PlayerPrefs::SetInt("level", level - 1); }
};

TEST_F(LevelsManagerTest, LevelsPastTheLastReplayTheListFromTheLoopStart) {
    UseList(50, 20);
    // Looping from level 20 of 50 replays indexes 19 to 49, which is 31 levels. Past level 50 the
    // index is 19 + (level - 51) % 31, so 82 is back at 19 and starts loop 3.
    const struct {
        int32_t level, index, loops;
    } rows[] = {{1, 0, 1}, {50, 49, 1}, {51, 19, 2}, {81, 49, 2}, {82, 19, 3}, {112, 49, 3}, {113, 19, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        PlayLevel(row.level);
        EXPECT_EQ(LevelsManager::GetLevel(), row.level);
        EXPECT_EQ(LevelsManager::GetLevelIndex(), row.index);
        EXPECT_EQ(LevelsManager::GetLevelLoops(), row.loops);
        // No bonus levels: the number shown is the level number.
        EXPECT_EQ(LevelsManager::GetLevelConsideringBonusLevels(), row.level);
    }
    EXPECT_EQ(LevelsManager::loopedLevelIndexes().size(), 31u);
}

TEST_F(LevelsManagerTest, BonusLevelsAreLeftOutOfTheShownNumber) {
    UseList(10, 6, {3, 7});
    // The shown number is the level minus the bonus levels met so far, the current one included,
    // so a bonus level repeats the number before it. Level 8 is the second bonus: 8 - 2 = 6. Level
    // 13 replays index 7 as the third: 13 - 3 = 10.
    const struct {
        int32_t level, index, shown;
        bool bonus;
    } rows[] = {{3, 2, 3, false}, {4, 3, 3, true},  {5, 4, 4, false},  {8, 7, 6, true},
                {9, 8, 7, false}, {10, 9, 8, false}, {11, 5, 9, false}, {13, 7, 10, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        PlayLevel(row.level);
        EXPECT_EQ(LevelsManager::GetLevelIndex(), row.index);
        EXPECT_EQ(LevelsManager::IsBonusLevel(), row.bonus);
        EXPECT_EQ(LevelsManager::GetLevelConsideringBonusLevels(), row.shown);
    }
}

TEST_F(LevelsManagerTest, LoopStartOutsideTheListIsTakenIntoIt) {
    // With three levels, 0 and -5 act as loop start 1 and 9 acts as 3. From 1, level 5 is index 1;
    // from 3, every later level stays on index 2.
    const struct {
        int loopFrom;
        int32_t level, index;
    } rows[] = {{0, 4, 0}, {-5, 5, 1}, {9, 4, 2}, {9, 7, 2}, {3, 4, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.loopFrom);
        UseList(3, row.loopFrom);
        EXPECT_EQ(LevelsManager::GetLevelIndex(row.level), row.index);
    }
}

TEST_F(LevelsManagerTest, OddStoredCountersAreBoundedWhenReadAndNeverRewritten) {
    UseList(3, 2);
    const struct {
        const char* name;
        void (*store)();
        int32_t level, index, afterIncrease;
    } rows[] = {
        {"negative", [] { PlayerPrefs::SetInt("level", -7); }, 1, 0, 1},
        {"past the list", [] { PlayerPrefs::SetInt("level", 1000); }, 1001, 2, 1001},
        {"at the limit", [] { PlayerPrefs::SetInt("level", 2147483647); }, 2147483647, 2, 2147483647},
        {"text", [] { PlayerPrefs::SetString("level", "12"); }, 1, 0, 1},
        {"float", [] { PlayerPrefs::SetFloat("level", 4.0f); }, 1, 0, 1},
    };
    // The getters are static, but the increase request needs a live component to answer it.
    GameObject& object = world().CreateObject("Levels");
    object.AddComponent<LevelsManager>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlayerPrefs::DeleteAll();
        row.store();
        // GetInt gives its fallback for a value of another type, so -99 marks text and float.
        const bool wasInt = PlayerPrefs::GetInt("level", -99) != -99;
        EXPECT_EQ(LevelsManager::GetLevel(), row.level);
        EXPECT_EQ(LevelsManager::GetLevelIndex(), row.index);
        EXPECT_GE(LevelsManager::GetLevelLoops(), 1);
        // Reading never rewrites what is stored.
        if (!wasInt) {
            EXPECT_TRUE(PlayerPrefs::HasKey("level"));
            EXPECT_EQ(PlayerPrefs::GetInt("level", -99), -99);
        }
        GameEvents::RequestLevelIncrease.Call();
        EXPECT_EQ(PlayerPrefs::GetInt("level", 0), row.afterIncrease);
    }
}

TEST_F(LevelsManagerTest, EmptyListMapsNoLevel) {
    UseList(0, 1);
    EXPECT_EQ(LevelsManager::GetLevelsCount(), 0);
    // An index of -1 means that no level can be picked, while the loop count still starts at 1.
    EXPECT_EQ(LevelsManager::GetLevelIndex(5), -1);
    EXPECT_EQ(LevelsManager::GetLevelLoops(), 1);
}

} // namespace
} // namespace wg
