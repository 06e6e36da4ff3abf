/*
 * Two services are covered: the per-type singleton slot that components fill as they wake, and the
 * lookup that hands out settings assets. For the slot, the tests create and destroy objects and
 * watch which one GetInstance returns and what is logged. For settings, they compare pointers,
 * since callers are meant to share one asset per type.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/AutoInitializableSettingsAsset.h"
#include "game/framework/BaseSingleton.h"
#include "game/framework/CorvakLogTypeSettings.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class ScoreKeeper : public BaseSingleton<ScoreKeeper> {
    WG_COMPONENT(ScoreKeeper)
public:
    int wakeups = 0;

protected:
    // This override replaces the base Awake, so it has to call it explicitly before counting.
    void Awake() override {
        BaseSingleton::Awake();
        ++wakeups;
    }
};

class SingletonTest : public test::GameWorldTest {};

TEST_F(SingletonTest, SecondObjectIsReportedAndReplacesTheFirst) {
    EXPECT_EQ(ScoreKeeper::GetInstance(), nullptr);
    GameObject& first = world().CreateObject("ScoreKeeperA");
    auto& a = first.AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::GetInstance(), &a);
    // Already 1 without a Step, so Awake runs while the component is being added.
    EXPECT_EQ(a.wakeups, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    GameObject& second = world().CreateObject("ScoreKeeperB");
    auto& b = second.AddComponent<ScoreKeeper>();
    // Stops the test here on a mismatch, because the next line indexes the first log line and
    // needs one to exist.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text, "ScoreKeeperB dublicated.");
    EXPECT_EQ(ScoreKeeper::GetInstance(), &b);
    EXPECT_FALSE(first.IsDestroyRequested()) << "neither object is destroyed";
}

TEST_F(SingletonTest, SlotReadsEmptyOnceTheObjectIsDestroyed) {
    GameObject& o = world().CreateObject("ScoreKeeper");
    o.AddComponent<ScoreKeeper>();
    world().Destroy(o);
    // Destroy only requests the removal; the slot is checked after a step has carried it out.
    Step(1);
    EXPECT_EQ(ScoreKeeper::GetInstance(), nullptr);

    // A later one registers without a duplicate report.
    auto& again = world().CreateObject("ScoreKeeper").AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::GetInstance(), &again);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

// The slot may be emptied only by the object it holds. If the replaced one cleared it regardless,
// b would still be alive but no longer reachable through GetInstance.
TEST_F(SingletonTest, DestroyingTheReplacedOneKeepsTheRegisteredOne) {
    GameObject& first = world().CreateObject("A");
    first.AddComponent<ScoreKeeper>();
    auto& b = world().CreateObject("B").AddComponent<ScoreKeeper>();
    world().Destroy(first);
    Step(1);
    EXPECT_EQ(ScoreKeeper::GetInstance(), &b);
}

class SettingsAssetTest : public test::GameWorldTest {};

// Compares addresses, not contents: a second load with equal values would fail. A
// default-constructed holder must resolve to that same asset too.
TEST_F(SettingsAssetTest, EveryCallReturnsTheSameAsset) {
    GameSettings* first = SettingsAssetManager::GetSettingsAsset<GameSettings>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SettingsAssetManager::GetSettingsAsset<GameSettings>(), first);
    AutoInitializableSettingsAsset<GameSettings> holder;
    EXPECT_EQ(holder.reference(), first);
    EXPECT_EQ(SettingsAssetManager::GetSettingsAsset<CorvakLogTypeSettings>(),
              SettingsAssetManager::GetSettingsAsset<CorvakLogTypeSettings>());
}

// A settings type whose path has no file behind it, so the lookup has to fail before Read can fill
// in value.
struct Unlisted {
    static constexpr std::string_view kAssetPath = "settings/NoSuchSettings.json";
    int value = 0;
    static bool Read(const Json& file, SettingsReader& reader, Unlisted& out) {
        return reader.Int(file, "", "value", out.value);
    }
};

// A settings type that start-up does not know is still looked up on request; failure gives null
// and one error with the file name, not a crash.
TEST_F(SettingsAssetTest, AMissingUnlistedAssetIsLoggedAndNull) {
    EXPECT_EQ(SettingsAssetManager::GetSettingsAsset<Unlisted>(), nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "NoSuchSettings.json: file not found"), 1u) << log.Joined();
}

} // namespace
} // namespace wg
