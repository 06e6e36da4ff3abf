/*
 * Checks the file-backed preference store on a real folder: what a start loads, how a commit
 * replaces the files, and what happens when a file is damaged, unreadable or a step fails. A test
 * puts files in place, opens a FilePrefsBackend on the folder, and opens another to play the
 * restart. Whole stores are compared as text with generation A or B, so a mix of the two cannot
 * pass. FaultyFileSystem makes chosen steps fail. Tests that group writes in a PrefsCommitScope
 * first register their backend with PlayerPrefs.
 */
#include <cfloat>
#include <climits>
#include <cstdio>

#include <sys/stat.h>

#include <map>

#include "engine/core/Json.h"

#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCommitScope.h"
#include "tests/engine/prefs/FaultyFileSystem.h"
#include "tests/engine/prefs/PrefsTestDir.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// Two generations that differ in two keys, so a restart that mixed them would show.
void WriteGenerationA(PrefsBackend& prefs) {
    prefs.SetInt("level", 3);
    prefs.SetInt("coins", 100);
    prefs.SetFloat("volume", 0.5f);
    prefs.SetString("name", "Ann");
}

// Only the keys that change; it has to be applied on top of A to give the full generation B.
void WriteGenerationB(PrefsBackend& prefs) {
    prefs.SetInt("level", 4);
    prefs.SetInt("coins", 125);
}

// Takes the text from a store in memory, so the expected contents do not depend on the file code
// under test.
std::string TextOf(void (*write)(PrefsBackend&)) {
    MemoryPrefsBackend prefs;
    write(prefs);
    return prefs.Values().ToText();
}

std::string GenerationA() { return TextOf(WriteGenerationA); }

// Holds level 4 and coins 125 from B, with volume 0.5 and name Ann left over from A.
std::string GenerationB() {
    MemoryPrefsBackend prefs;
    WriteGenerationA(prefs);
    WriteGenerationB(prefs);
    return prefs.Values().ToText();
}

class FilePrefsTest : public test::WorldTest {
protected:
    void TearDown() override {
        // A test registers a local backend that is gone by now, also when an ASSERT left the test
        // early, so the global pointer is cleared before the base tears down.
        PlayerPrefs::SetBackend(nullptr);
        WorldTest::TearDown();
    }

    // What a fresh start of the game finds in the folder.
    std::string Restart() {
        // Uses the real file system even while the test's own backend runs on a faulty one, so it
        // sees only what reached the disk. Opening is not read-only: it moves a corrupt file
        // aside.
        FilePrefsBackend prefs(dir.Path());
        return prefs.Values().ToText();
    }

    test::PrefsTestDir dir;
};

TEST_F(FilePrefsTest, ValuesSurviveARestartWithTheirTypes) {
    // Contains UTF-8 sequences of two, three and four bytes; it is used as a value and inside a
    // key.
    const std::string unicode = "J\xC3\xB6rg \xE2\x98\x83 \xF0\x9F\x98\x80";
    {
        FilePrefsBackend prefs(dir.Path());
        prefs.SetInt("level", 3);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetFloat("whole", 2.0f);
        prefs.SetFloat("tenth", 0.1f);
        prefs.SetFloat("huge", FLT_MAX);
        // The smallest denormal and the largest float are compared exactly below, so the written
        // digits must be enough to give back the same bits.
        prefs.SetFloat("tiny", FLT_TRUE_MIN);
        prefs.SetString("quoted", "say \"hi\" \\ back\nslash\t");
        prefs.SetString("unicode", unicode);
        prefs.SetString("empty", "");
        prefs.SetString(unicode + " key", "x");
    }
    // The first backend is already destroyed here, so every value below comes from the file.
    FilePrefsBackend prefs(dir.Path());
    EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Main);
    EXPECT_EQ(prefs.GetInt("level", 0), 3);
    EXPECT_EQ(prefs.GetInt("min", 0), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max", 0), INT_MAX);
    EXPECT_EQ(prefs.GetFloat("whole", 0.0f), 2.0f);
    EXPECT_EQ(prefs.GetFloat("tenth", 0.0f), 0.1f);
    EXPECT_EQ(prefs.GetFloat("huge", 0.0f), FLT_MAX);
    EXPECT_EQ(prefs.GetFloat("tiny", 0.0f), FLT_TRUE_MIN);
    EXPECT_EQ(prefs.GetString("quoted", "?"), "say \"hi\" \\ back\nslash\t");
    EXPECT_EQ(prefs.GetString("unicode", "?"), unicode);
    EXPECT_EQ(prefs.GetString("empty", "?"), "");
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString(unicode + " key", "?"), "x");
    // A key read as another type than it holds gives the default, as a missing one does.
    EXPECT_EQ(prefs.GetFloat("level", -1.0f), -1.0f);
    // There is no conversion between types: 2.0f read as an int gives -1, not 2.
    EXPECT_EQ(prefs.GetInt("whole", -1), -1);
    EXPECT_EQ(prefs.GetString("level", "none"), "none");

    // Looks at the raw document, because a whole float written as a bare 2 would parse as an
    // integer and lose its type.
    const Json doc = ParseJson(dir.Read("prefs.json")).value();
    EXPECT_TRUE(doc["int"]["level"].IsInteger());
    EXPECT_TRUE(doc["float"]["whole"].IsFloat());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(FilePrefsTest, DeletedKeysStayDeletedAfterARestart) {
    {
        FilePrefsBackend prefs(dir.Path());
        WriteGenerationA(prefs);
        prefs.DeleteKey("coins");
    }
    {
        FilePrefsBackend prefs(dir.Path());
        EXPECT_FALSE(prefs.HasKey("coins"));
        EXPECT_EQ(prefs.GetInt("level", 0), 3);
        prefs.DeleteAll();
    }
    // The kept previous generation still holds the level, but the emptied main file is complete
    // and has to win over it.
    EXPECT_EQ(Restart(), MemoryPrefsBackend().Values().ToText());
}

TEST_F(FilePrefsTest, AMissingDataFolderIsCreated) {
    const auto nested = dir.Path() / "a" / "b";
    {
        // Both levels of the path are missing, so creating only the last one would not do.
        FilePrefsBackend prefs(nested);
        prefs.SetInt("level", 5);
    }
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.json"));
    EXPECT_EQ(FilePrefsBackend(nested).GetInt("level", 0), 5);
}

TEST_F(FilePrefsTest, AnUnwritableFolderLogsAndKeepsTheValuesInMemory) {
    // A plain file where the folder should be: every save fails.
    dir.Write("blocked", "");
    FilePrefsBackend prefs(dir.Path() / "blocked");
    prefs.SetInt("level", 7);
    EXPECT_EQ(prefs.GetInt("level", 0), 7);
    EXPECT_EQ(prefs.CommitCount(), 0);
    // Nothing could be saved, so the value stays in memory only, and the explicit Commit below has
    // to report failure too.
    EXPECT_GE(prefs.FailedCommitCount(), 1);
    EXPECT_TRUE(log.Contains("blocked")) << log.Joined();
    EXPECT_FALSE(prefs.Commit());
}

TEST_F(FilePrefsTest, EveryTruncationOfTheFileFallsBackToThePreviousGeneration) {
    {
        FilePrefsBackend prefs(dir.Path());
        WriteGenerationA(prefs);
        PlayerPrefs::SetBackend(&prefs);
        // Groups B's two writes into one commit. Without it level and coins would be saved apart,
        // and the previous file would hold level 4 with coins 100 instead of generation A. The
        // scope is declared after prefs, so it ends and commits while prefs still exists.
        PrefsCommitScope scope;
        WriteGenerationB(prefs);
    }
    PlayerPrefs::SetBackend(nullptr);
    const std::string current = dir.Read("prefs.json");
    const std::string previous = dir.Read("prefs.json.prev");
    ASSERT_EQ(current, GenerationB());
    ASSERT_EQ(previous, GenerationA());

    // Past this offset only trailing white space is cut and the document is still whole.
    const size_t whole = current.find_last_not_of(" \n") + 1;
    // Starts at 0, a file with no bytes at all, and ends just before the closing brace is
    // complete. Every one of these prefixes has to be recognised as corrupt.
    for (size_t cut = 0; cut < whole; ++cut) {
        SCOPED_TRACE("truncated at byte " + std::to_string(cut));
        log.Clear();
        // Frees the name the last pass used, so the damaged file is moved to bad-1 each time and
        // not to the next free number.
        dir.Remove("prefs.json.bad-1");
        dir.Write("prefs.json", current.substr(0, cut));
        dir.Write("prefs.json.prev", previous);

        FilePrefsBackend prefs(dir.Path());
        EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Previous);
        EXPECT_EQ(prefs.Values().ToText(), previous);
        // The corrupt file is renamed, not copied: it is gone under its old name and its bytes are
        // found unchanged under the new one.
        EXPECT_FALSE(dir.Has("prefs.json"));
        EXPECT_EQ(dir.Read("prefs.json.bad-1"), current.substr(0, cut));
        EXPECT_EQ(log.CountContaining(LogLevel::Error, (dir / "prefs.json").string() + " is corrupt"), 1u)
            << log.Joined();
        // One broken offset usually means many, so the loop stops at the first instead of
        // repeating the same report.
        if (HasFailure()) break;
    }
}

// What each of the three files holds before a start.
enum class FileState { Absent, A, B, Torn, NotAnObject, BadSection };

// The state of the three files before a start and what the start has to make of them. movedAside
// is the number of files found corrupt on the way to a usable one.
struct LoadCase {
    const char* name;
    FileState main, temp, prev;
    PrefsSource expectedSource;
    FileState expectedValues; // A, B or Absent (fresh)
    int movedAside;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing row would be
// shown as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class FilePrefsLoadTest : public FilePrefsTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    void Place(const std::string& name, FileState state) {
        switch (state) {
        case FileState::Absent: return;
        case FileState::A: dir.Write(name, GenerationA()); return;
        case FileState::B: dir.Write(name, GenerationB()); return;
        // The first 20 characters of a valid document, as a write stopped early would leave them.
        case FileState::Torn: dir.Write(name, GenerationB().substr(0, 20)); return;
        case FileState::NotAnObject: dir.Write(name, "[1, 2]"); return;
        case FileState::BadSection: dir.Write(name, R"({ "int": 5, "float": {}, "text": {} })"); return;
        }
    }
    static std::string Expected(FileState state) {
        // Any state other than A or B stands for a fresh start, whose text is that of an empty
        // store.
        return state == FileState::A   ? GenerationA()
               : state == FileState::B ? GenerationB()
                                       : MemoryPrefsBackend().Values().ToText();
    }
};

TEST_P(FilePrefsLoadTest, PicksTheNewestCompleteGeneration) {
    const LoadCase& c = GetParam();
    // Occupies the first number, so files moved aside now have to take the next free ones: three
    // torn files become bad-2, bad-3 and bad-4.
    dir.Write("prefs.json.bad-1", "an older bad file, never overwritten");
    Place("prefs.json", c.main);
    Place("prefs.json.tmp", c.temp);
    Place("prefs.json.prev", c.prev);

    std::string loaded;
    {
        FilePrefsBackend prefs(dir.Path());
        EXPECT_EQ(prefs.LoadedFrom(), c.expectedSource);
        loaded = prefs.Values().ToText();
        EXPECT_EQ(loaded, Expected(c.expectedValues));
        EXPECT_EQ(log.CountContaining(LogLevel::Error, "is corrupt"), static_cast<size_t>(c.movedAside))
            << log.Joined();
        for (int n = 2; n < 2 + c.movedAside; ++n) EXPECT_TRUE(dir.Has("prefs.json.bad-" + std::to_string(n)));
        EXPECT_EQ(dir.Read("prefs.json.bad-1"), "an older bad file, never overwritten");

        // Saving from whatever was recovered keeps it, plus the new write.
        prefs.SetInt("probe", 1);
    }
    FilePrefsBackend restarted(dir.Path());
    // Whatever the first start recovered from, its next commit writes a complete main file, so the
    // second start no longer needs the temporary or previous one.
    EXPECT_EQ(restarted.LoadedFrom(), PrefsSource::Main);
    // With the probe removed the text must equal what was recovered, which shows the save in
    // between lost nothing.
    restarted.DeleteKey("probe");
    EXPECT_EQ(restarted.Values().ToText(), loaded);
}

// Rows give the main, temporary and previous file in that order, which is also the order of
// preference. A complete main file wins even over a complete temporary one; with main missing or
// torn, a complete temporary file beats the previous one, as it was written later. Only when none
// of the three is usable does the store start fresh.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrefsLoadTest,
    ::testing::Values(
        LoadCase{"MainWins", FileState::B, FileState::Absent, FileState::A, PrefsSource::Main, FileState::B, 0},
        LoadCase{"MainWinsOverStaleTemp", FileState::B, FileState::A, FileState::A, PrefsSource::Main, FileState::B, 0},
        LoadCase{"TornMainThenCompleteTemp", FileState::Torn, FileState::B, FileState::A, PrefsSource::Temp,
                 FileState::B, 1},
        LoadCase{"FirstSaveCutBeforeRename", FileState::Absent, FileState::B, FileState::Absent, PrefsSource::Temp,
                 FileState::B, 0},
        LoadCase{"TornTempThenPrevious", FileState::Absent, FileState::Torn, FileState::A, PrefsSource::Previous,
                 FileState::A, 1},
        LoadCase{"NotAnObjectThenPrevious", FileState::NotAnObject, FileState::Absent, FileState::A,
                 PrefsSource::Previous, FileState::A, 1},
        LoadCase{"BadSectionThenPrevious", FileState::BadSection, FileState::Absent, FileState::A,
                 PrefsSource::Previous, FileState::A, 1},
        LoadCase{"AllTornStartsFresh", FileState::Torn, FileState::Torn, FileState::Torn, PrefsSource::Fresh,
                 FileState::Absent, 3},
        LoadCase{"NothingStartsFresh", FileState::Absent, FileState::Absent, FileState::Absent, PrefsSource::Fresh,
                 FileState::Absent, 0}),
    [](const ::testing::TestParamInfo<LoadCase>& row) { return std::string(row.param.name); });

// A generation as it is stored, with the one change a case makes to its text.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    // Changes the first match only. EXPECT is used because ASSERT returns without a value and
    // cannot stand in a function that returns text; a missing match gives the text back unchanged.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A document without the checksum, as saves were written before it existed.
std::string Unchecked(const std::string& sections) { return sections; }

// A damaged main file and the words its report must contain, so a row fails when the damage is
// noticed for another reason than the intended one.
struct DamageCase {
    const char* name;
    std::string text;
    const char* reason; // part of the one line that reports it
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class FilePrefsDamageTest : public FilePrefsTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(FilePrefsDamageTest, IsMovedAsideAndThePreviousGenerationRead) {
    const DamageCase& c = GetParam();
    dir.Write("prefs.json", c.text);
    dir.Write("prefs.json.prev", GenerationA());
    {
        FilePrefsBackend prefs(dir.Path());
        EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Previous);
        EXPECT_EQ(prefs.Values().ToText(), GenerationA());
        // Counted without a filter as well as with one, so an extra error line of another kind
        // would fail the test too.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Joined();
        EXPECT_EQ(log.CountContaining(LogLevel::Error, (dir / "prefs.json").string() + " is corrupt"), 1u) << log.Joined();
        EXPECT_TRUE(log.Contains(c.reason)) << log.Joined();
        EXPECT_EQ(dir.Read("prefs.json.bad-1"), c.text);
        // Commits from the recovered values, which is the moment when a damaged file could wrongly
        // be kept as the previous generation.
        prefs.SetInt("coins", 7);
    }
    // The damaged generation never reaches prefs.json.prev: the good one it replaced does.
    EXPECT_EQ(dir.Read("prefs.json.prev"), GenerationA());
    EXPECT_EQ(FilePrefsBackend(dir.Path()).GetInt("coins", 0), 7);
}

// Turning 125 into 124 leaves valid JSON and a valid int, so only the checksum can notice it, and
// the same goes for a renamed key. Damage to a section name or to the checksum's own name is
// reported as an unknown member. Documents without a checksum are still checked value by value:
// 3000000000 is above the int limit of 2147483647, and 1e300 is far above the largest float, about
// 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrefsDamageTest,
    ::testing::Values(
        // Single flipped bits that leave valid JSON.
        DamageCase{"SectionNameFlipped", Edited(GenerationB(), "\"int\"", "\"hnt\""), "unknown member \"hnt\""},
        DamageCase{"KeyFlipped", Edited(GenerationB(), "\"level\"", "\"mevel\""), "checksum mismatch"},
        DamageCase{"DigitFlipped", Edited(GenerationB(), "125", "124"), "checksum mismatch"},
        DamageCase{"ChecksumFlipped", Edited(GenerationB(), "\"crc32\": \"", "\"crc32\": \"0"), "8 hex digits"},
        DamageCase{"ChecksumNameFlipped", Edited(GenerationB(), "\"crc32\"", "\"crc22\""), "unknown member \"crc22\""},
        // Shapes we never write, with or without a checksum.
        DamageCase{"ChecksumNotText", Unchecked(R"({ "crc32": 5, "int": {}, "float": {}, "text": {} })"), "8 hex digits"},
        DamageCase{"NotAnObject", "[1, 2]", "not a JSON object"},
        DamageCase{"SectionNotAnObject", Unchecked(R"({ "int": 5, "float": {}, "text": {} })"), "\"int\" is not an object"},
        DamageCase{"TextInInt", Unchecked(R"({ "int": { "level": "abc" } })"), "key \"level\" in \"int\": not an integer"},
        DamageCase{"FractionInInt", Unchecked(R"({ "int": { "coins": 2.5 } })"), "key \"coins\" in \"int\": not an integer"},
        DamageCase{"BooleanInInt", Unchecked(R"({ "int": { "sound": true } })"), "not an integer (true)"},
        DamageCase{"IntBeyond32Bits", Unchecked(R"({ "int": { "big": 3000000000 } })"), "out of the 32-bit range"},
        DamageCase{"TextInFloat", Unchecked(R"({ "float": { "volume": "x" } })"), "key \"volume\" in \"float\": not a number"},
        DamageCase{"FloatOutOfRange", Unchecked(R"({ "float": { "far": 1e300 } })"), "out of the float range"},
        DamageCase{"NumberInText", Unchecked(R"({ "text": { "name": 5 } })"), "key \"name\" in \"text\": not a text"},
        DamageCase{"KeyInTwoSections", Unchecked(R"({ "int": { "a": 1 }, "text": { "a": "x" } })"),
                   "also stored in another section"},
        DamageCase{"UnknownSection", Unchecked(R"({ "int": {}, "later": { "unknown": 1 } })"), "unknown member \"later\""}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

// A missing checksum is accepted, unlike a wrong one. The loaded values already give the text of
// generation A, because the checksum is worked out again whenever the table is turned into text.
TEST_F(FilePrefsTest, ASaveWrittenBeforeTheChecksumStillReadsAndGainsOne) {
    const std::string old = R"({
  "float": { "volume": 0.5 },
  "int": { "coins": 100, "level": 3 },
  "text": { "name": "Ann" }
}
)";
    dir.Write("prefs.json", old);
    {
        FilePrefsBackend prefs(dir.Path());
        EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Main);
        EXPECT_EQ(prefs.Values().ToText(), GenerationA());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
        prefs.SetInt("level", 4);
    }
    // The previous file is a byte copy of the old main file and not a new rendering of its values,
    // so it still has no checksum.
    EXPECT_EQ(dir.Read("prefs.json.prev"), old) << "the kept generation is the file as it was";
    EXPECT_TRUE(ParseJson(dir.Read("prefs.json")).value().Contains("crc32"));
    EXPECT_EQ(FilePrefsBackend(dir.Path()).GetInt("level", 0), 4);
}

TEST_F(FilePrefsTest, TheChecksumIsTheCrc32OfTheCompactSections) {
    EXPECT_EQ(PrefsTable::Crc32("123456789"), 0xCBF43926u) << "the IEEE check value";
    Json doc = ParseJson(GenerationA()).value();
    const std::string stored = doc["crc32"].Text();
    // The checksum cannot cover itself, so it is taken out before the sum is formed.
    doc.Erase("crc32");
    char hex[9];
    // The sum runs over the sections without white space and with sorted keys, so the indentation
    // of the stored file does not enter into it. It is stored as eight lower-case digits padded
    // with zeros, and the array adds one place for the terminator.
    std::snprintf(hex, sizeof hex, "%08x", PrefsTable::Crc32(WriteJson(doc, {.indent = -1, .sortKeys = true})));
    EXPECT_EQ(stored, hex);
}

// Every entry of a folder with its kind and what it holds, to show that nothing was touched.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto relative = entry.path().lexically_relative(folder).string();
        // Has to come first: the folder and file checks follow links, so a link to a folder would
        // be recorded as a plain folder.
        if (entry.is_symlink())
            out[relative] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            out[relative] = "folder";
        else if (entry.is_regular_file()) {
            // Only regular files are opened. Opening a pipe for reading would wait for a writer
            // and hang the test, so it is recorded by kind alone.
            std::ifstream in(entry.path(), std::ios::binary);
            out[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        } else
            out[relative] = "special";
    }
    return out;
}

struct BlockedCase {
    const char* name;
    // Puts something that is not a readable save file in place; the fault layer may make a file
    // unreadable.
    void (*place)(const test::PrefsTestDir& dir, test::FaultyFileSystem& fs);
    const char* path;   // the file the line names
    const char* reason; // and why
};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class FilePrefsBlockedTest : public FilePrefsTest, public ::testing::WithParamInterface<BlockedCase> {};

// Being unreadable is not the same as being corrupt. A corrupt file is moved aside and the store
// goes on, but a file that cannot be read may be intact, so the store refuses to load or save
// anything.
TEST_P(FilePrefsBlockedTest, IsLeftUntouchedAndBlocksTheStore) {
    const BlockedCase& c = GetParam();
    dir.Write("prefs.json.prev", GenerationA());
    // Declared before the backend that uses it, so it outlives that backend.
    test::FaultyFileSystem fs;
    c.place(dir, fs);
    // Taken after the obstacle is in place and before the store opens. It reads the disk directly,
    // so the injected read errors do not affect it.
    const auto before = Snapshot(dir.Path());

    FilePrefsBackend prefs(dir.Path(), fs);
    EXPECT_EQ(prefs.LoadedFrom(), PrefsSource::Fresh);
    // A good previous generation lies beside the obstacle, so an empty store shows that it was
    // deliberately not used.
    EXPECT_EQ(prefs.Values().Size(), 0u) << "nothing is loaded past a save that cannot be read";
    // The space after the path matters: without it "prefs.json" would also match a message about
    // prefs.json.prev.
    EXPECT_TRUE(prefs.OpenError().find((dir / c.path).string() + " ") != std::string::npos) << prefs.OpenError();
    EXPECT_TRUE(prefs.OpenError().find(c.reason) != std::string::npos) << prefs.OpenError();
    EXPECT_EQ(prefs.OpenError().find('\n'), std::string::npos);
    prefs.SetInt("level", 9);
    // The refusal lasts: a later change does not open the way for a commit that would replace the
    // unreadable file.
    EXPECT_FALSE(prefs.Commit());
    EXPECT_EQ(prefs.CommitCount(), 0);
    EXPECT_EQ(Snapshot(dir.Path()), before) << "nothing was renamed, written or moved aside";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the owner reports OpenError(), once\n" << log.Joined();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilePrefsBlockedTest,
    ::testing::Values(
        BlockedCase{"Directory",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem&) {
                        std::filesystem::create_directory(d / "prefs.json");
                        // A file inside lets the snapshot show that the folder kept its contents.
                        d.Write("prefs.json/inside", "kept");
                    },
                    "prefs.json", "is a directory"},
        BlockedCase{"LinkToADirectory",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem&) {
                        std::filesystem::create_directory(d / "elsewhere");
                        std::filesystem::create_directory_symlink(d / "elsewhere", d / "prefs.json");
                    },
                    "prefs.json", "is a directory"},
        BlockedCase{"LinkToADevice",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem&) {
                        std::filesystem::create_symlink("/dev/null", d / "prefs.json");
                    },
                    "prefs.json", "is a device, pipe or socket"},
        BlockedCase{"Pipe",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem&) {
                        // The store has to check the kind before opening, since opening a pipe
                        // with no writer at the other end would block.
                        ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0644), 0);
                    },
                    "prefs.json", "is a device, pipe or socket"},
        BlockedCase{"PermissionDenied",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem& fs) {
                        d.Write("prefs.json", GenerationB());
                        // The file itself is a valid generation B, so the injected error is the
                        // only reason it cannot be loaded.
                        fs.readErrors["prefs.json"] = std::make_error_code(std::errc::permission_denied);
                    },
                    "prefs.json", "cannot be read (Permission denied)"},
        BlockedCase{"InputOutputError",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem& fs) {
                        d.Write("prefs.json", GenerationB());
                        fs.readErrors["prefs.json"] = std::make_error_code(std::errc::io_error);
                    },
                    "prefs.json", "cannot be read (Input/output error)"},
        BlockedCase{"UnreadablePreviousAfterADamagedMain",
                    [](const test::PrefsTestDir& d, test::FaultyFileSystem& fs) {
                        // The state after an earlier start moved a damaged main file aside. There
                        // is no main or temporary file, so the search arrives at the previous one,
                        // and failing to read that must block the store and not start it fresh.
                        d.Write("prefs.json.bad-1", "torn");
                        fs.readErrors["prefs.json.prev"] = std::make_error_code(std::errc::permission_denied);
                    },
                    "prefs.json.prev", "Permission denied"}),
    [](const ::testing::TestParamInfo<BlockedCase>& row) { return std::string(row.param.name); });

// Covers an obstacle that appears while the game runs, where the check made at the start can no
// longer help. The commit has to look at its targets again.
TEST_F(FilePrefsTest, ACommitNeverReplacesOrWritesThroughWhatIsNotARegularFile) {
    struct Case {
        const char* name;
        const char* target;
        void (*place)(const test::PrefsTestDir& dir);
    };
    const Case cases[] = {
        {"a folder put in the save's place", "prefs.json",
         [](const test::PrefsTestDir& d) { std::filesystem::create_directory(d / "prefs.json"); }},
        {"a pipe as the temporary file", "prefs.json.tmp",
         [](const test::PrefsTestDir& d) { ::mkfifo((d / "prefs.json.tmp").c_str(), 0644); }},
        {"a link to a device as the temporary file", "prefs.json.tmp",
         [](const test::PrefsTestDir& d) { std::filesystem::create_symlink("/dev/null", d / "prefs.json.tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrefsTestDir folder;
        FilePrefsBackend prefs(folder.Path());
        // Placed after the store has opened on an empty folder, so only the commit meets it.
        c.place(folder);
        // Compares only the obstacle itself, because the commit may leave other files in the
        // folder. at() throws if the entry has disappeared.
        const auto before = Snapshot(folder.Path()).at(c.target);
        log.Clear();
        prefs.SetInt("level", 2);
        EXPECT_EQ(prefs.FailedCommitCount(), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Joined();
        EXPECT_TRUE(prefs.LastFailure().find((folder / c.target).string()) != std::string::npos) << prefs.LastFailure();
        EXPECT_EQ(Snapshot(folder.Path()).at(c.target), before);
    }
}

TEST_F(FilePrefsTest, EachFailedCommitLogsOneLineAndTheNextRetries) {
    struct Case {
        const char* failAt;
        bool hadSave;
        const char* reason;
    };
    // With an earlier save both the kept and the new generation fail: still one line.
    const Case cases[] = {{"write prefs.json.prev.tmp", true, "No space left on device"},
                          {"write prefs.json.tmp", false, "No space left on device"},
                          {"rename prefs.json.tmp", false, "Input/output error"},
                          {"sync folder", true, "Input/output error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        test::PrefsTestDir folder;
        // A temporary backend on the real file system makes the earlier save and is gone before
        // the faulty one opens.
        if (c.hadSave) FilePrefsBackend(folder.Path()).SetInt("level", 1);
        test::FaultyFileSystem fs;
        FilePrefsBackend prefs(folder.Path(), fs);
        // Armed only after opening, so the failure falls in the commit made by the next SetInt.
        fs.failAt = c.failAt;
        log.Clear();
        prefs.SetInt("level", 2);
        EXPECT_EQ(prefs.FailedCommitCount(), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Joined();
        EXPECT_TRUE(prefs.LastFailure().find(folder.Path().string()) != std::string::npos) << prefs.LastFailure();
        EXPECT_TRUE(prefs.LastFailure().find(c.reason) != std::string::npos) << prefs.LastFailure();
        // The power stays off: the next commit fails too, again with one line.
        prefs.SetInt("coins", 5);
        // failOnce is left off, so once the named step has failed every later change fails as
        // well.
        EXPECT_EQ(prefs.FailedCommitCount(), 2);
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Joined();
        // An empty name lets every step through again, even though the fault has already tripped.
        fs.failAt.clear();
        EXPECT_TRUE(prefs.Commit());
        FilePrefsBackend restarted(folder.Path());
        // Both failed writes stayed in memory, so the single retry brings level and coins to the
        // disk together.
        EXPECT_EQ(restarted.GetInt("level", 0), 2);
        EXPECT_EQ(restarted.GetInt("coins", 0), 5);
    }
}

// A commit stopped at one of its file steps, then a restart.
struct CutCase {
    // What is on disk before: nothing, a save (prefs.json and prefs.json.prev), or a damaged
    // prefs.json beside a good prefs.json.prev (the start moves it aside and reads the previous).
    enum class Before { Nothing, Save, DamagedSave } before;
    const char* step;
    // What a restart finds when the power is cut at this step, and when only this step fails once.
    bool cutKeepsNew;
    bool onceKeepsNew;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << (c.before == CutCase::Before::Nothing ? "first save, "
            : c.before == CutCase::Before::Save  ? "after a save, "
                                                 : "after a damaged save, ")
        << c.step;
}

class FilePrefsCutTest : public FilePrefsTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // Each pass must start from the same disk, so whatever the last one left is removed first,
    // including files moved aside as bad-1 to bad-9.
    void PutOldGenerationBack(const std::string& oldText) {
        for (const char* name : {"prefs.json", "prefs.json.tmp", "prefs.json.prev", "prefs.json.prev.tmp"})
            dir.Remove(name);
        for (int n = 1; n < 10; ++n) dir.Remove("prefs.json.bad-" + std::to_string(n));
        if (GetParam().before == CutCase::Before::Save) {
            dir.Write("prefs.json", oldText);
            // Main and previous hold the same old text, so a restart that falls back to either
            // gives the same expected answer.
            dir.Write("prefs.json.prev", oldText);
        } else if (GetParam().before == CutCase::Before::DamagedSave) {
            // Still valid JSON, but with an unknown section name, so the start treats it as
            // corrupt and reads the previous file.
            dir.Write("prefs.json", Edited(oldText, "\"int\"", "\"hnt\""));
            dir.Write("prefs.json.prev", oldText);
        }
    }
};

// Each case runs twice: once with every step after the chosen one failing too, and once with only
// that step failing. The difference shows which steps the commit can do without.
TEST_P(FilePrefsCutTest, ARestartReadsTheOldOrTheNewGenerationNeverAMix) {
    const CutCase& c = GetParam();
    // Without an earlier save the old generation is the empty one.
    const bool hadSave = c.before != CutCase::Before::Nothing;
    const std::string oldText = hadSave ? GenerationA() : MemoryPrefsBackend().Values().ToText();
    const std::string newText = GenerationB();

    for (const bool once : {false, true}) {
        SCOPED_TRACE(once ? "the step fails once" : "power cut at the step");
        PutOldGenerationBack(oldText);
        log.Clear();
        test::FaultyFileSystem fs;
        FilePrefsBackend prefs(dir.Path(), fs);
        PlayerPrefs::SetBackend(&prefs);
        fs.failAt = c.step;
        fs.failOnce = once;
        {
            PrefsCommitScope scope;
            // Written inside the scope, so a first save is a single commit holding all of
            // generation B. Written outside, A would already be an earlier save.
            if (!hadSave) WriteGenerationA(prefs);
            WriteGenerationB(prefs);
        }
        // Guards against a row naming a step the commit does not have; nothing would fail then and
        // the checks below would prove nothing.
        ASSERT_TRUE(fs.tripped) << "the commit has no step \"" << c.step << "\"";
        EXPECT_EQ(prefs.GetInt("level", 0), 4) << "memory keeps the values";
        EXPECT_GE(log.CountContaining(LogLevel::Error, "save failed"), 1u) << "a failed step is reported";
        // The restart may move a torn temporary file aside while prefs is still open, and the
        // retry below has to cope with that.
        EXPECT_EQ(Restart(), (once ? c.onceKeepsNew : c.cutKeepsNew) ? newText : oldText);

        // The next commit retries, and then a restart finds the new generation.
        fs.failAt.clear();
        // Commits again from the same backend without a new write, so the values must still count
        // as unsaved after the failure.
        EXPECT_TRUE(prefs.Commit());
        EXPECT_EQ(Restart(), newText);
        // prefs goes out of scope at the end of the pass, so it is unregistered first.
        PlayerPrefs::SetBackend(nullptr);
    }
}

// After a save, a failure on the previous file's steps alone still lets the main file be written,
// so failing once gives the new generation while a power cut gives the old one. A failed write or
// sync of prefs.json.tmp stops the commit before its rename; the old main file is still there and
// wins over the temporary one. At "sync folder" both renames are done, so the new generation is
// found either way.
INSTANTIATE_TEST_SUITE_P(
    Steps, FilePrefsCutTest,
    ::testing::Values(CutCase{CutCase::Before::Save, "write prefs.json.prev.tmp", false, true},
                      CutCase{CutCase::Before::Save, "sync prefs.json.prev.tmp", false, true},
                      CutCase{CutCase::Before::Save, "rename prefs.json.prev.tmp", false, true},
                      CutCase{CutCase::Before::Save, "write prefs.json.tmp", false, false},
                      CutCase{CutCase::Before::Save, "sync prefs.json.tmp", false, false},
                      CutCase{CutCase::Before::Save, "rename prefs.json.tmp", false, false},
                      CutCase{CutCase::Before::Save, "sync folder", true, true},
                      CutCase{CutCase::Before::Nothing, "write prefs.json.tmp", false, false},
                      // A whole temp file with no prefs.json beside it is the newest generation.
                      CutCase{CutCase::Before::Nothing, "sync prefs.json.tmp", true, true},
                      CutCase{CutCase::Before::Nothing, "rename prefs.json.tmp", true, true},
                      CutCase{CutCase::Before::Nothing, "sync folder", true, true},
                      // The damaged prefs.json was moved aside at the start, so again a whole temp
                      // file is the newest generation, and the good previous one is never lost.
                      CutCase{CutCase::Before::DamagedSave, "write prefs.json.prev.tmp", false, true},
                      CutCase{CutCase::Before::DamagedSave, "sync prefs.json.prev.tmp", false, true},
                      CutCase{CutCase::Before::DamagedSave, "rename prefs.json.prev.tmp", false, true},
                      CutCase{CutCase::Before::DamagedSave, "write prefs.json.tmp", false, false},
                      CutCase{CutCase::Before::DamagedSave, "sync prefs.json.tmp", true, true},
                      CutCase{CutCase::Before::DamagedSave, "rename prefs.json.tmp", true, true},
                      CutCase{CutCase::Before::DamagedSave, "sync folder", true, true}),
    [](const ::testing::TestParamInfo<CutCase>& row) {
        using B = CutCase::Before;
        std::string name = std::string(row.param.before == B::Nothing ? "FirstSave_"
                                       : row.param.before == B::Save  ? "AfterSave_"
                                                                      : "AfterDamagedSave_") +
                           row.param.step;
        // Test names may hold only letters, digits and underscores, so "write prefs.json.tmp"
        // after a save becomes AfterSave_write_prefs_json_tmp.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Each file is written under a temporary name and synced before the rename, so its final name
// never points at half-written data. The previous generation is renewed before the main file is
// replaced, which keeps a complete one on disk throughout. The folder sync comes last and covers
// both renames.
TEST_F(FilePrefsTest, ACommitWritesItsStepsInTheSafeOrder) {
    test::FaultyFileSystem fs;
    FilePrefsBackend prefs(dir.Path(), fs);
    prefs.SetInt("level", 1);
    // A different value, so it counts as a change and causes the second commit.
    prefs.SetInt("level", 2);
    const std::vector<std::string> expected = {
        // first save: nothing older to keep
        "write prefs.json.tmp", "sync prefs.json.tmp", "rename prefs.json.tmp", "sync folder",
        // second save
        "write prefs.json.prev.tmp", "sync prefs.json.prev.tmp", "rename prefs.json.prev.tmp",
        "write prefs.json.tmp", "sync prefs.json.tmp", "rename prefs.json.tmp", "sync folder"};
    EXPECT_EQ(fs.steps, expected);
    EXPECT_EQ(prefs.CommitCount(), 2);
}

TEST_F(FilePrefsTest, AScopedGroupOfWritesReachesTheDiskAsOneCommit) {
    FilePrefsBackend prefs(dir.Path());
    // Both the PlayerPrefs calls and the scopes below act on the registered backend.
    PlayerPrefs::SetBackend(&prefs);
    PlayerPrefs::SetInt("level", 1);
    PlayerPrefs::SetInt("coins", 1);
    EXPECT_EQ(prefs.CommitCount(), 2) << "outside a scope each write commits";

    {
        // Only the end of the outermost scope commits. The level counter and the coins therefore
        // reach the disk together or not at all.
        PrefsCommitScope outer;
        PlayerPrefs::SetInt("lvl.incr", 1);
        {
            PrefsCommitScope inner;
            PlayerPrefs::SetInt("coins", 51);
        }
        EXPECT_EQ(prefs.CommitCount(), 2) << "an inner scope does not commit";
        // Another backend on the same folder sees only the disk: coins is still 1 there, while
        // memory already holds 51.
        EXPECT_EQ(FilePrefsBackend(dir.Path()).GetInt("coins", 0), 1);
    }
    EXPECT_EQ(prefs.CommitCount(), 3);
    FilePrefsBackend restarted(dir.Path());
    EXPECT_EQ(restarted.GetInt("lvl.incr", 0), 1);
    EXPECT_EQ(restarted.GetInt("coins", 0), 51);

    { PrefsCommitScope nothingWritten; }
    // Stores the value the key already has, so nothing is left to save; the empty scope before it
    // leaves nothing either.
    PlayerPrefs::SetInt("coins", 51);
    EXPECT_EQ(prefs.CommitCount(), 3) << "no commit without a change";
}

} // namespace
} // namespace wg
