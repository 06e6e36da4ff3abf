/*
 * Checks the coin balance, the level reward and the coins collected on bonus levels. The state
 * lives in PlayerPrefs, so the tests write the stored numbers directly and read them back through
 * the managers. CoinsManagerTest works with a lone manager, while BonusCoinsTest needs a whole
 * flow scene, because there the coins are settled by winning, losing and resetting a game. Limits
 * of int32_t and odd stored values are covered along with the normal cases.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/BonusLevelCoinsResetorManager.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/SimpleRewardController.h"
#include "tests/game/flow/FlowScene.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Counts change notifications for as long as it is in scope. The global event holds a pointer to
// it, so the destructor has to unsubscribe before the object goes away.
class ChangeCounter {
public:
    int changes = 0;
    ChangeCounter() { GlobalEvents::CoinsCountChanged.Subscribe<&ChangeCounter::On>(this); }
    ~ChangeCounter() { GlobalEvents::CoinsCountChanged.Unsubscribe<&ChangeCounter::On>(this); }
    void On() { ++changes; }
};

class CoinsManagerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        coins = &world().CreateObject("Coins").AddComponent<CoinsManager>();
    }
    CoinsManager* coins = nullptr;
};

// Starting at 10, a change of 0 notifies nobody. Taking 30 leaves -20: the balance may go
// negative, and then not even a price of 0 is affordable. The silent 25 gives 5, and the level
// count adds up both changes, -30 + 25 = -5.
TEST_F(CoinsManagerTest, ChangesStoreTheBalanceAndNotifyUnlessAskedNotTo) {
    ChangeCounter counter;
    PlayerPrefs::SetInt("coins", 10);
    coins->ResetCoinsCountOnLevel();
    coins->IncreaseCoins(0);
    EXPECT_EQ(counter.changes, 0);
    coins->DecreaseCoins(30);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), -20);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_FALSE(CoinsManager::IsCoinsEnough(0));
    coins->IncreaseCoinsWithoutNotify(25);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 5);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(coins->GetCoinsCountOnLevel(), -5);
}

// The balance already holds the 5 level coins, so tripling pays only the missing 10: 105 + 10 =
// 115. Dividing the level count by the multiplier gives the original 5 back.
TEST_F(CoinsManagerTest, MultiplyingPaysTheExtraOnTheLevelCoins) {
    PlayerPrefs::SetInt("coins", 100);
    coins->ResetCoinsCountOnLevel();
    coins->IncreaseCoinsWithoutNotify(5);
    coins->MultiplyCoinsOnLevel(3);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 115);
    EXPECT_EQ(coins->GetCoinsCountOnLevel(), 15);
    EXPECT_EQ(coins->GetCoinsCountOnLevelWithoutMultiplier(), 5);
    // Before the first attempt the multiplier is 0: nothing divides by it.
    CoinsManager& fresh = world().CreateObject("Fresh").AddComponent<CoinsManager>();
    EXPECT_EQ(fresh.GetCoinsCountOnLevelWithoutMultiplier(), 0);
}

// The last row, kMax + kMin = -1, fits and must not be clamped.
TEST_F(CoinsManagerTest, SumsSaturateInsteadOfWrapping) {
    const struct {
        int32_t balance, add, expected;
    } rows[] = {{kMax - 3, 10, kMax}, {kMin + 3, -10, kMin}, {-50, 20, -30}, {kMax, kMin, -1}};
    for (const auto& row : rows) {
        PlayerPrefs::SetInt("coins", row.balance);
        coins->IncreaseCoins(row.add);
        EXPECT_EQ(CoinsManager::GetCoinsCount(), row.expected) << row.balance << " + " << row.add;
    }
    PlayerPrefs::SetInt("coins", 0);
    // Negating kMin does not fit into int32_t, so taking it away cannot simply be done as adding
    // the negated value. The true result, 2147483648, is one above kMax.
    coins->DecreaseCoins(kMin);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), kMax);
    coins->ResetCoinsCountOnLevel();
    coins->IncreaseCoinsWithoutNotify(kMax);
    coins->MultiplyCoinsOnLevelWithoutNotify(kMax);
    // The balance was already full when these coins were added, yet the level count still reaches
    // kMax. It follows the amounts granted, not the growth of the balance.
    EXPECT_EQ(coins->GetCoinsCountOnLevel(), kMax);
}

// The stored level counts from 0, so 8 means level 9 and pays 45. Negative values pay as level 1,
// and kMax must not overflow when 1 is added.
TEST_F(CoinsManagerTest, RewardIsTheLevelTimesFiveUpToFifty) {
    const struct {
        int32_t stored, reward;
    } rows[] = {{0, 5}, {1, 10}, {8, 45}, {9, 50}, {24, 50}, {-4, 5}, {kMax, 50}};
    const SimpleRewardController controller(5, 50);
    for (const auto& row : rows) {
        PlayerPrefs::SetInt("level", row.stored);
        EXPECT_EQ(controller.CalculateLevelReward(), row.reward) << row.stored;
    }
    EXPECT_EQ(SimpleRewardController::RewardFor(kMax, kMax, kMax), kMax);
}

class BonusCoinsTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        test::FlowScene::UseSmallLevelList({0});
        scene = test::FlowScene::Build(world());
        test::FlowScene::SceneReady();
        PlayerPrefs::SetInt("coins", 100);
    }
    // Each call counts as one coin, whatever the last argument says.
    static void PickUp(int times) {
        for (int i = 0; i < times; ++i) GlobalEvents::RequestInGameCoinPickUpAnimation.Call(glm::vec3(0.0f), 4);
    }
    test::FlowScene scene;
};

TEST_F(BonusCoinsTest, CoinsOfAnUnfinishedBonusLevelAreTakenBackOnce) {
    ChangeCounter counter;
    scene.Game().TryStartGame();
    PickUp(3);
    EXPECT_EQ(PlayerPrefs::GetInt("lvl.b.r.c", 0), 3);
    scene.Game().TryLoseGame();
    scene.Game().ForceReset();
    // The pick-ups add nothing to the balance in this scene, so taking back the stored 3 shows as
    // 100 - 3. The second reset finds the count cleared and neither charges nor notifies again.
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 97);
    EXPECT_EQ(counter.changes, 1);
    scene.Game().ForceReset();
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 97);
    EXPECT_EQ(counter.changes, 1);
}

TEST_F(BonusCoinsTest, WonBonusLevelKeepsItsCoins) {
    scene.Game().TryStartGame();
    PickUp(2);
    scene.Game().TrySuccessGame();
    scene.Game().ForceReset();
    // 100 plus the 5 paid for level 1, with the 2 collected coins not deducted.
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 105);
    // Level 2 is not a bonus level: its pick-ups are not counted.
    scene.Game().TryStartGame();
    PickUp(2);
    EXPECT_EQ(PlayerPrefs::GetInt("lvl.b.r.c", 0), 0);
}

// Taking back a count of -5 would pay 5 coins, so negative counts are dropped.
TEST_F(BonusCoinsTest, OddStoredCountsNeverPayCoins) {
    for (int32_t stored : {-5, kMin}) {
        PlayerPrefs::SetInt("coins", 100);
        PlayerPrefs::SetInt("lvl.b.r.c", stored);
        scene.Game().ForceReset();
        EXPECT_EQ(CoinsManager::GetCoinsCount(), 100) << stored;
        // The default of 1 makes a missing key fail: the reset has to store a real 0.
        EXPECT_EQ(PlayerPrefs::GetInt("lvl.b.r.c", 1), 0);
    }
    PlayerPrefs::SetString("lvl.b.r.c", "3");
    scene.Game().ForceReset();
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 100);
}

} // namespace
} // namespace wg
