/*
 * Checks the static PlayerPrefs calls against in-memory back ends: which store a write reaches,
 * what a key can hold, and when a commit happens. Tests write through PlayerPrefs, then read
 * values back or look at the commit counter. The chosen back end is static state shared by the
 * whole process, so the fixture resets it after each test.
 */
#include "engine/core/StaticState.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// Counts commits, to see where a scope's single commit lands.
class CountingBackend final : public MemoryPrefsBackend {
public:
    bool Commit() override {
        ++commits;
        return true;
    }
    int commits = 0;
};

class PlayerPrefsTest : public test::WorldTest {
protected:
    void TearDown() override {
        // Installed back ends are locals of the test bodies, so the static pointer must not carry
        // over into the next test.
        PlayerPrefs::SetBackend(nullptr);
        WorldTest::TearDown();
    }
};

TEST_F(PlayerPrefsTest, TheStaticResetRestoresAnEmptyDefaultStore) {
    PrefsBackend& fallback = PlayerPrefs::Backend();
    PlayerPrefs::SetInt("level", 3);
    CountingBackend mine;
    PlayerPrefs::SetBackend(&mine);
    PlayerPrefs::SetInt("coins", 9);
    EXPECT_EQ(mine.GetInt("coins", 0), 9);
    EXPECT_FALSE(fallback.HasKey("coins"));

    StaticState::ResetAll();
    EXPECT_EQ(&PlayerPrefs::Backend(), &fallback);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(PlayerPrefs::GetInt("level", 0), 0);
}

TEST_F(PlayerPrefsTest, AKeyHoldsOneValueOfOneType) {
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::SetString("k", "one");
    // The string replaced the int, so the typed read gives its default, -1.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "one");
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, ValuesWithNoStoredFormAreRefusedOrMended) {
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
    PlayerPrefs::SetString("bad\xFF", "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("bad\xFF"));
    // \xC3 opens a two-byte UTF-8 sequence but '(' cannot continue it, so that one byte becomes
    // U+FFFD (EF BF BD) and the rest stays.
    PlayerPrefs::SetString("t", "a\xC3(b");
    EXPECT_EQ(PlayerPrefs::GetString("t"), "a\xEF\xBF\xBD(b");
    EXPECT_EQ(log.Count(LogLevel::Error), 3u) << log.Joined();
}

TEST_F(PlayerPrefsTest, ScopesNestAndCommitOnceAtTheOutermostEnd) {
    CountingBackend prefs;
    PlayerPrefs::SetBackend(&prefs);
    {
        PrefsCommitScope outer;
        PlayerPrefs::SetInt("a", 1);
        {
            PrefsCommitScope inner;
            PlayerPrefs::SetInt("b", 2);
        }
        PlayerPrefs::SetInt("c", 3);
        EXPECT_EQ(prefs.commits, 0);
    }
    EXPECT_EQ(prefs.commits, 1);
    // With no scope open a write commits at once, taking the count from 1 to 2.
    PlayerPrefs::SetInt("d", 4);
    EXPECT_EQ(prefs.commits, 2);
}

TEST_F(PlayerPrefsTest, AnOpenScopeFollowsABackEndChange) {
    CountingBackend first;
    CountingBackend second;
    PlayerPrefs::SetBackend(&first);
    {
        PrefsCommitScope scope;
        PlayerPrefs::SetInt("a", 1);
        // Switching commits "a" on first and carries the open group over to second, so "b" and "c"
        // wait for the scope's end.
        PlayerPrefs::SetBackend(&second);
        EXPECT_EQ(first.commits, 1) << "the old back end commits what the scope held";
        PlayerPrefs::SetInt("b", 1);
        PlayerPrefs::SetInt("c", 1);
        EXPECT_EQ(second.commits, 0);
    }
    EXPECT_EQ(second.commits, 1);
    EXPECT_EQ(first.CommitGroupDepth(), 0);
    EXPECT_EQ(second.CommitGroupDepth(), 0);
}

} // namespace
} // namespace wg
