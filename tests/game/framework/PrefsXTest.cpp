/*
 * These tests hold the preference helpers to both what they return and what they leave in storage.
 * Most write through one layer and read through the other: PlayerPrefs plants a raw int or string
 * and PrefsX interprets it, or PrefsX writes and PlayerPrefs shows the stored form. A key with
 * nothing stored yields the caller's default without complaint, while text that cannot be read
 * yields the default plus one logged error naming the key. The tests share the fixture's
 * preferences and log, so table-driven loops clear whichever they depend on before each case.
 */
#include <climits>
#include <optional>

#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/PrefsKeys.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsKeysGlobal.h"
#include "game/framework/PrefsX.h"
#include "tests/support/GameFixture.h"

namespace wg {

// Equality is defaulted and compares both fields, so expecting SavedRecord{} below means exactly
// best 0 and an empty name.
struct SavedRecord {
    int best = 0;
    std::string name;
    bool operator==(const SavedRecord&) const = default;
};
Json ToJson(const SavedRecord& r) { return Json::MakeObject({{"best", r.best}, {"name", r.name}}); }
// Both fields are looked up and type-checked before either is assigned, so a false return leaves r
// as the caller passed it. Further fields in the object are ignored.
bool FromJson(const Json& j, SavedRecord& r) {
    const Json* best = j.Find("best");
    const Json* name = j.Find("name");
    if (!best || !best->IsInteger() || !name || !name->IsText()) return false;
    r.best = static_cast<int>(best->Int());
    r.name = name->Text();
    return true;
}

namespace {

class PrefsXTest : public test::GameWorldTest {};

// The keys are spelled out as literals on purpose: values already saved on a device sit under
// these texts, so changing a constant would make them read as absent. A failure here means the
// saved format changed.
TEST_F(PrefsXTest, KeyNamesAreTheSavedFormat) {
    EXPECT_EQ(PrefsKeysGame::RequestLevelIncreaseKey, "lvl.incr");
    EXPECT_EQ(PrefsKeysGame::LevelKey, "level");
    EXPECT_EQ(PrefsKeysGame::BonusLevelResetCoinsCountKey, "lvl.b.r.c");
    EXPECT_EQ(PrefsKeys::SoundKey, "sound");
    EXPECT_EQ(PrefsKeysGlobal::CoinsCountKey, "coins");
    EXPECT_EQ(PrefsKeysGlobal::VibrationKey, "vibro");
}

// Holds only while none of these keys is stored, so it also depends on the fixture starting with
// empty preferences. The two reads with a non-zero default, sound and vibration, prove that the
// default itself comes back.
TEST_F(PrefsXTest, AFreshInstallReadsTheDefaults) {
    EXPECT_TRUE(PrefsX::GetBool(PrefsKeys::SoundKey, true));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeysGlobal::VibrationKey, 1), 1);
    EXPECT_FALSE(PrefsX::GetBool(PrefsKeysGame::RequestLevelIncreaseKey, false));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeysGame::LevelKey, 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeysGlobal::CoinsCountKey, 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefsKeysGame::BonusLevelResetCoinsCountKey, 0), 0);
}

// The default counts only when the key is absent. Once a number is stored, 1 alone reads as true:
// 2 and -1 give false even with a default of true.
TEST_F(PrefsXTest, BooleansAreTrueOnlyForTheStoredOne) {
    const struct {
        // An empty optional leaves the key absent, which must stay distinct from a stored 0: with
        // a default of true the first reads true and the second false.
        std::optional<int32_t> stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false}, {1, false, true},
        {0, true, false},           {2, true, false},             {-1, true, false},
    };
    for (const auto& c : cases) {
        // Without this, a number stored by an earlier case would still be there when a case needs
        // the key absent.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("b", *c.stored);
        EXPECT_EQ(PrefsX::GetBool("b", c.defaultValue), c.expected)
            << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing") << ", default " << c.defaultValue;
    }
    PrefsX::SetBool("b", true);
    // The fallback -1 is neither of the two values SetBool may store, so a write that never
    // happened cannot pass for one.
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), 1);
    PrefsX::SetBool("b", false);
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), 0);
}

// Failure messages print the operation as its number, so "op 3" is IncrementModulo; reordering the
// values changes how those messages read.
enum class Counter { Increment, Increase, Decrease, IncrementModulo };

// Results that leave the int32 range stop at its ends: INT_MAX - 1 increased by 5 stays INT_MAX,
// and 0 decreased by INT_MIN would be 2^31, so it gives INT_MAX too. With a modulus the sum is
// taken beyond 32 bits first: INT_MAX becomes 2147483648, and its remainder by 3 is 2. The
// remainder takes the sign of the sum, as in C++: -5 gives -4 % 3 = -1. A modulus of 0 means a
// plain saturating increment.
TEST_F(PrefsXTest, CountersSaturateInsteadOfWrapping) {
    const struct {
        Counter op;
        std::optional<int32_t> stored;
        // Used as the starting value only when nothing is stored: an absent key with 41 gives 42,
        // while a stored 7 with 100 gives 8.
        int32_t defaultValue;
        // Means the amount for Increase and Decrease and the modulus for IncrementModulo;
        // Increment ignores it.
        int32_t argument;
        int32_t expected;
    } cases[] = {
        {Counter::Increment, std::nullopt, 0, 0, 1},
        {Counter::Increment, std::nullopt, 41, 0, 42},
        {Counter::Increment, 7, 100, 0, 8},
        {Counter::Increment, INT_MAX, 0, 0, INT_MAX},
        {Counter::Increase, 10, 0, 5, 15},
        {Counter::Increase, INT_MAX - 1, 0, 5, INT_MAX},
        {Counter::Increase, -1, 0, INT_MIN, INT_MIN},
        {Counter::Decrease, 3, 0, 10, -7},
        {Counter::Decrease, INT_MIN + 1, 0, 5, INT_MIN},
        {Counter::Decrease, 0, 0, INT_MIN, INT_MAX},
        {Counter::IncrementModulo, std::nullopt, 0, 0, 1},
        {Counter::IncrementModulo, INT_MAX, 0, 0, INT_MAX},
        {Counter::IncrementModulo, INT_MAX, 0, 3, static_cast<int32_t>((int64_t{INT_MAX} + 1) % 3)},
        {Counter::IncrementModulo, -5, 0, 3, -1},
        {Counter::IncrementModulo, 4, 0, -3, 2},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("n", *c.stored);
        int32_t returned = 0;
        switch (c.op) {
        case Counter::Increment: returned = PrefsX::Increment("n", c.defaultValue); break;
        case Counter::Increase: returned = PrefsX::Increase("n", c.defaultValue, c.argument); break;
        case Counter::Decrease: returned = PrefsX::Decrease("n", c.defaultValue, c.argument); break;
        case Counter::IncrementModulo: returned = PrefsX::IncrementModulo("n", c.defaultValue, c.argument); break;
        }
        const std::string what = "op " + std::to_string(static_cast<int>(c.op)) + " on " +
                                 (c.stored ? std::to_string(*c.stored) : "nothing") + " with " +
                                 std::to_string(c.argument);
        // No case expects 0, so the fallback of 0 exposes an operation that returned the right
        // number but failed to store it.
        EXPECT_EQ(PlayerPrefs::GetInt("n", 0), c.expected) << what;
        EXPECT_EQ(returned, c.expected) << what;
    }
}

TEST_F(PrefsXTest, IncrementModuloCycles) {
    std::vector<int32_t> seen;
    // Starting from -1 makes the first result 0, since (-1 + 1) % 3 = 0. Each call continues from
    // the value the previous one stored: 1, 2, then 3 % 3 = 0 again.
    for (int i = 0; i < 4; ++i) seen.push_back(PrefsX::IncrementModulo("cycle", -1, 3));
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 0}));
}

TEST_F(PrefsXTest, DatesRoundTripAsInvariantText) {
    const DateTime fallback{2000, 1, 1, 0, 0, 0};
    EXPECT_EQ(PrefsX::GetDateTime("d", fallback), fallback);
    const DateTime leapDay{2024, 2, 29, 9, 5, 1};
    PrefsX::SetDateTime("d", leapDay);
    // Stored text is month first, zero-padded and on a 24-hour clock. Reading is more lenient, as
    // the unpadded "3/7/2024 9:05:01" below shows.
    EXPECT_EQ(PlayerPrefs::GetString("d"), "02/29/2024 09:05:01");
    EXPECT_EQ(PrefsX::GetDateTime("d", fallback), leapDay);
    EXPECT_EQ(PrefsX::ParseDateTime("3/7/2024 9:05:01"), (DateTime{2024, 3, 7, 9, 5, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

// The texts cover a month of 13, days the calendar lacks (February 30, and February 29 outside a
// leap year), another layout, hour 24, trailing text, a two-digit year and a missing time. None is
// repaired or partly used.
TEST_F(PrefsXTest, ABadDateGivesTheDefaultAndOneError) {
    const DateTime fallback{2000, 1, 1, 0, 0, 0};
    for (const char* text : {"garbage", "13/01/2024 00:00:00", "02/30/2024 00:00:00", "02/29/2023 00:00:00",
                             "2024-01-01T00:00:00", "01/01/2024 24:00:00", "01/01/2024 00:00:00 PM",
                             "01/01/24 00:00:00", "01/01/2024"}) {
        log.Clear();
        PlayerPrefs::SetString("d", text);
        EXPECT_EQ(PrefsX::GetDateTime("d", fallback), fallback) << text;
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "key \"d\""), 1u) << text << "\n" << log.Joined();
    }
}

TEST_F(PrefsXTest, ListsAndArraysRoundTripThroughTheirWrappers) {
    PrefsX::SetList<int>("l", {1, 2});
    EXPECT_EQ(PlayerPrefs::GetString("l"), R"({"list":[1,2]})");
    EXPECT_EQ(PrefsX::GetList<int>("l"), (std::vector<int>{1, 2}));

    // Covers characters that need escaping in JSON, a two-byte UTF-8 letter and an empty element,
    // which must survive as an element and not be dropped.
    const std::vector<std::string> names = {"a \"quoted\" one", "J\xC3\xB6rg", ""};
    PrefsX::SetArray("a", names);
    // rfind with position 0 is a prefix test, so only the wrapper's field name is pinned here, not
    // how the elements are escaped.
    EXPECT_EQ(PlayerPrefs::GetString("a").rfind(R"({"array":)", 0), 0u);
    EXPECT_EQ(PrefsX::GetArray<std::string>("a", {}), names);

    EXPECT_TRUE(PrefsX::GetList<int>("absent").empty());
    EXPECT_EQ(PrefsX::GetList<int>("absent", {7}), (std::vector<int>{7}));
    EXPECT_EQ(PrefsX::GetArray<int>("absent", {3, 4}), (std::vector<int>{3, 4}));

    PrefsX::AddValueToList("fresh", 5);
    EXPECT_EQ(PrefsX::GetList<int>("fresh"), (std::vector<int>{5}));
    // The given list seeds the key only when it is absent: {1, 2} plus 3 is stored. On the next
    // call the key exists, so {9} is ignored and 4 goes after the stored three.
    PrefsX::AddValueToList<int>("seeded", {1, 2}, 3);
    EXPECT_EQ(PrefsX::GetList<int>("seeded"), (std::vector<int>{1, 2, 3}));
    PrefsX::AddValueToList<int>("seeded", {9}, 4);
    EXPECT_EQ(PrefsX::GetList<int>("seeded"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(PrefsXTest, RecordsRoundTripAndAbsentOnesAreNew) {
    EXPECT_EQ(PrefsX::Read<SavedRecord>("r"), SavedRecord{});
    const SavedRecord record{12, "Ann"};
    PrefsX::Write("r", record);
    EXPECT_EQ(PrefsX::Read<SavedRecord>("r"), record);
}

// Each stored value is unusable for all four reads below, hence four errors per case. In the
// fourth case only the second element is wrong, yet the whole list is refused instead of returning
// {1}.
TEST_F(PrefsXTest, TextThatItsReaderCannotTakeGivesTheDefaultAndOneError) {
    const auto storeInt = [] { PlayerPrefs::SetInt("k", 5); };
    // Returns a function so the write happens inside the loop, after DeleteAll. It keeps only the
    // pointer, which is fine for string literals because they live as long as the program.
    const auto storeText = [](const char* text) { return [text] { PlayerPrefs::SetString("k", text); }; };
    const std::function<void()> stores[] = {
        storeText("not json"), storeText(R"({"list":"x","array":"x"})"), storeText(R"({"other":[1]})"),
        storeText(R"({"list":[1,"two"],"array":[1,"two"]})"), storeText(""), storeInt,
    };
    for (size_t i = 0; i < std::size(stores); ++i) {
        SCOPED_TRACE("stored case " + std::to_string(i));
        PlayerPrefs::DeleteAll();
        stores[i]();
        log.Clear();
        EXPECT_TRUE(PrefsX::GetList<int>("k").empty());
        EXPECT_EQ(PrefsX::GetList<int>("k", {8}), (std::vector<int>{8}));
        EXPECT_EQ(PrefsX::GetArray<int>("k", {9}), (std::vector<int>{9}));
        EXPECT_EQ(PrefsX::Read<SavedRecord>("k"), SavedRecord{});
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "key \"k\""), 4u) << log.Joined();
        // Together with the count above, this shows that each error names the key and that no read
        // logs a second one.
        EXPECT_EQ(log.Count(LogLevel::Error), 4u) << log.Joined();
    }
}

} // namespace
} // namespace wg
