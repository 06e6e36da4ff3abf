#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/KeyValueStorage.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/StoragePrefsBackend.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

constexpr const char* kPrefix = "wobblegrid.prefs";

// localStorage as the browser may present it: working, refusing everything (disabled or private
// browsing), full (reads work, writes fail), or cut off after a number of writes (the page closed
// in the middle of a commit: what was written stays, the rest never happens).
class BrowserStorage final : public KeyValueStorage {
public:
    bool Keys(std::vector<std::string>& out, std::string& error) override {
        if (disabled) return Fail(error, "SecurityError: access is denied");
        return items.Keys(out, error);
    }
    bool Get(std::string_view key, std::string& out, bool& found, std::string& error) override {
        if (disabled) return Fail(error, "SecurityError: access is denied");
        return items.Get(key, out, found, error);
    }
    bool Set(std::string_view key, std::string_view value, std::string& error) override {
        if (disabled) return Fail(error, "SecurityError: access is denied");
        if (full) return Fail(error, "QuotaExceededError");
        if (!Write()) return Fail(error, "the page is gone");
        return items.Set(key, value, error);
    }
    bool Remove(std::string_view key, std::string& error) override {
        if (disabled) return Fail(error, "SecurityError: access is denied");
        if (!Write()) return Fail(error, "the page is gone");
        return items.Remove(key, error);
    }

    MemoryKeyValueStorage items;
    bool disabled = false;
    bool full = false;
    std::optional<int> writesLeft;

private:
    bool Write() {
        if (!writesLeft) return true;
        if (*writesLeft == 0) return false;
        --*writesLeft;
        return true;
    }
    static bool Fail(std::string& error, const char* why) {
        error = why;
        return false;
    }
};

class StoragePrefsTest : public test::WorldTest {
protected:
    // What a reload of the page finds.
    std::string Reload() {
        StoragePrefsBackend prefs(storage.items, kPrefix);
        return prefs.Values().ToText();
    }
    static std::string TextOf(int level, int coins) {
        MemoryPrefsBackend prefs;
        prefs.SetInt("level", level);
        prefs.SetInt("coins", coins);
        return prefs.Values().ToText();
    }
    void Store(const std::string& key, const std::string& value) {
        std::string error;
        storage.items.Set(key, value, error);
    }

    BrowserStorage storage;
};

TEST_F(StoragePrefsTest, ValuesSurviveAReloadWithTheirTypes) {
    {
        StoragePrefsBackend prefs(storage, kPrefix);
        prefs.SetInt("level", 3);
        prefs.SetFloat("volume", 0.25f);
        prefs.SetString("name", "Zoë");
    }
    StoragePrefsBackend prefs(storage, kPrefix);
    EXPECT_EQ(prefs.GetInt("level", 0), 3);
    EXPECT_EQ(prefs.GetFloat("volume", 0.0f), 0.25f);
    EXPECT_EQ(prefs.GetString("name", ""), "Zoë");
    EXPECT_EQ(prefs.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << log.Joined();
}

TEST_F(StoragePrefsTest, KeepsTheNewestGenerationAndTheOneBeforeUnderKeysOfTheirOwn) {
    StoragePrefsBackend prefs(storage, kPrefix);
    Store("other.app", "left alone");
    for (int level = 1; level <= 5; ++level) prefs.SetInt("level", level);
    EXPECT_EQ(prefs.Generation(), 5);
    std::vector<std::string> keys;
    for (const auto& [key, value] : storage.items.Items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"other.app", "wobblegrid.prefs.g4", "wobblegrid.prefs.g5"}));
    // An unchanged commit writes nothing.
    prefs.SetInt("level", 5);
    EXPECT_EQ(prefs.Generation(), 5);
}

// A won level stores its level and its coins in one commit; the page closing after any number of
// that commit's writes must leave the old pair or the new pair, never one of each.
TEST_F(StoragePrefsTest, AReloadInTheMiddleOfACommitFindsTheOldOrTheNewGeneration) {
    const std::string before = TextOf(3, 100), after = TextOf(4, 125);
    for (int writes = 0; writes <= 3; ++writes) {
        storage = BrowserStorage{};
        {
            StoragePrefsBackend prefs(storage, kPrefix);
            prefs.SetInt("level", 3);
            prefs.SetInt("coins", 100);
            storage.writesLeft = writes;
            PlayerPrefs::SetBackend(&prefs);
            {
                PrefsCommitScope win;
                PlayerPrefs::SetInt("level", 4);
                PlayerPrefs::SetInt("coins", 125);
            }
            PlayerPrefs::SetBackend(nullptr);
        }
        const std::string found = Reload();
        EXPECT_TRUE(found == before || found == after) << "after " << writes << " write(s):\n" << found;
        if (writes >= 1) {
            EXPECT_EQ(found, after) << writes;
        }
    }
}

TEST_F(StoragePrefsTest, ADamagedGenerationIsMovedAsideAndThePreviousOneRead) {
    const struct {
        const char* name;
        const char* stored;
    } cases[] = {
        {"malformed JSON", "{ \"int\": { \"level\": 4 "},
        {"empty", ""},
        {"not our document", "[1, 2, 3]"},
        {"a bare number", "42"},
    };
    for (const auto& c : cases) {
        storage = BrowserStorage{};
        log.Clear();
        Store("wobblegrid.prefs.g6", TextOf(3, 100));
        Store("wobblegrid.prefs.g7", c.stored);
        {
            StoragePrefsBackend prefs(storage, kPrefix);
            EXPECT_EQ(prefs.GetInt("level", 0), 3) << c.name;
            EXPECT_EQ(prefs.GetInt("coins", 0), 100) << c.name;
            EXPECT_EQ(log.CountContaining(LogLevel::Error, "wobblegrid.prefs.g7 is corrupt"), 1u) << c.name << log.Joined();
            EXPECT_TRUE(log.Contains("moved aside as wobblegrid.prefs.bad-1")) << c.name;
            // The next save goes above the damaged one's number and keeps the bad copy.
            prefs.SetInt("level", 4);
            EXPECT_EQ(prefs.Generation(), 8) << c.name;
        }
        EXPECT_EQ(storage.items.Items().at("wobblegrid.prefs.bad-1"), c.stored) << c.name;
        EXPECT_EQ(Reload(), TextOf(4, 100)) << c.name;
    }
}

// A value of the wrong type is damage, as in the save file: that generation goes aside whole
// (kept under a bad- key) and the one before it is read.
TEST_F(StoragePrefsTest, AWronglyTypedValueSetsItsGenerationAsideAndTheOneBeforeIsRead) {
    Store("wobblegrid.prefs.g1", TextOf(4, 100));
    Store("wobblegrid.prefs.g2", R"({ "int": { "level": 5, "coins": "lots" }, "float": {}, "text": {} })");
    Store("wobblegrid.prefs.g007", TextOf(9, 9)); // not a name this store writes
    StoragePrefsBackend prefs(storage, kPrefix);
    EXPECT_EQ(prefs.GetInt("level", 0), 4);
    EXPECT_EQ(prefs.GetInt("coins", 0), 100);
    EXPECT_TRUE(log.Contains("\"coins\"")) << log.Joined();
    EXPECT_TRUE(log.Contains("moved aside as wobblegrid.prefs.bad-1")) << log.Joined();
    EXPECT_EQ(storage.items.Items().count("wobblegrid.prefs.g007"), 1u);
}

TEST_F(StoragePrefsTest, DisabledStoragePlaysOnInMemoryWithOneWarning) {
    storage.disabled = true;
    StoragePrefsBackend prefs(storage, kPrefix);
    for (int level = 1; level <= 10; ++level) prefs.SetInt("level", level);
    EXPECT_EQ(prefs.GetInt("level", 0), 10);
    EXPECT_FALSE(prefs.StorageWorks());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Joined();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
    EXPECT_TRUE(log.Contains("progress is kept for this visit only"));
}

TEST_F(StoragePrefsTest, FullStorageKeepsValuesInMemoryAndSavesOnceThereIsRoom) {
    StoragePrefsBackend prefs(storage, kPrefix);
    prefs.SetInt("level", 2);
    storage.full = true;
    prefs.SetInt("level", 3);
    prefs.SetInt("coins", 50);
    MemoryPrefsBackend saved;
    saved.SetInt("level", 2);
    EXPECT_EQ(Reload(), saved.Values().ToText());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Joined();
    storage.full = false;
    prefs.SetInt("coins", 60);
    EXPECT_TRUE(prefs.StorageWorks());
    EXPECT_EQ(Reload(), TextOf(3, 60));
}

// Storage that could not even be listed at start may hold progress this visit never read: this
// visit's values must not replace it when storage comes back.
TEST_F(StoragePrefsTest, StorageUnreadableAtStartIsNeverOverwritten) {
    Store("wobblegrid.prefs.g3", TextOf(12, 900));
    storage.disabled = true;
    StoragePrefsBackend prefs(storage, kPrefix);
    storage.disabled = false;
    prefs.SetInt("level", 1);
    EXPECT_EQ(Reload(), TextOf(12, 900));
    EXPECT_EQ(prefs.GetInt("level", 0), 1);
}

} // namespace
} // namespace wg
