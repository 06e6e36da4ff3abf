/*
 * Runs level files and levels built in memory through the loader and then the content check, and
 * compares the findings by severity, field path and message. The fixture cases read one file each
 * through a folder store that is put in place for the length of a test, while the limit cases edit
 * a small clean level and pass it on as text. Further tests hold the shipped levels to no findings
 * at all and cover the level list with its loop start. The tables compare whole messages, so
 * rewording a finding means changing its row here too.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "engine/core/Resources.h"
#include "game/flow/LevelCheck.h"
#include "game/flow/LevelLoader.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

constexpr auto kError = LevelFindingSeverity::Error;
constexpr auto kWarning = LevelFindingSeverity::Warning;

// One finding that a fixture must produce. All three parts are compared for equality, so the
// message is the full text and not a fragment.
struct Expected {
    LevelFindingSeverity severity;
    std::string field;
    std::string message;
};

struct CheckCase {
    const char* file; // under tests/game/flow/levels/
    // Warnings listed here must be found just like errors. An empty list means that no error may
    // appear; an unlisted warning does not fail the case.
    std::vector<Expected> expected;
    // Some faults drag others along (a field without blocks lacks every goal colour).
    bool otherErrorsAllowed = false;
};

// GoogleTest finds this overload through the argument's namespace and prints the parameter with
// it, so a failing case shows its file name instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.file; }

// Reads the fixture levels through the resource store, as the game reads content.
class LevelFixtureTest : public test::GameWorldTest {
protected:
    // The base is set up first, so the store set here is the one in force when the test body
    // starts.
    void SetUp() override {
        GameWorldTest::SetUp();
        Resources::SetStore(&_fixtures);
    }
    // Undoes SetUp in reverse. The store was handed over by address and _fixtures dies with the
    // test object, so the pointer is cleared while the member still exists.
    void TearDown() override {
        Resources::SetStore(nullptr);
        GameWorldTest::TearDown();
    }
    // The load result is passed on even when it holds no level; UnreadableFileIsAnErrorOfTheLoad
    // relies on this to see a load error in the result of the check.
    LevelCheckResult CheckFixture(const std::string& file) {
        return LevelCheck::CheckLoaded(LevelLoader::FromContent(file));
    }

private:
    // File names in the cases are relative to this folder.
    FolderResourceStore _fixtures{WG_FLOW_TEST_LEVELS_DIR};
};

class LevelCheckTable : public LevelFixtureTest, public ::testing::WithParamInterface<CheckCase> {};

// Compares in both directions: each expected finding must be there, and each error that is there
// must be expected unless the case allows others.
TEST_P(LevelCheckTable, FindsTheFaultTheFixtureShows) {
    const CheckCase& c = GetParam();
    const LevelCheckResult result = CheckFixture(c.file);
    std::string all;
    for (const std::string& line : result.Lines()) all += "\n  " + line;

    // Derived from the rows, so a case that lists only warnings also proves that they do not set
    // hasErrors.
    bool expectsError = false;
    for (const Expected& e : c.expected) {
        expectsError = expectsError || e.severity == kError;
        bool found = false;
        // The place of a finding in the list does not matter, and finding it twice is no failure.
        for (const LevelFinding& f : result.findings)
            found = found || (f.severity == e.severity && f.field == e.field && f.message == e.message);
        EXPECT_TRUE(found) << "missing " << EnumName(e.severity) << " " << e.field << ": " << e.message
                           << "\nfound:" << all;
    }
    EXPECT_EQ(result.hasErrors, expectsError) << all;
    if (!c.otherErrorsAllowed) {
        for (const LevelFinding& f : result.findings) {
            bool listed = false;
            // Severity is left out of this match. A listed warning that comes back as an error
            // counts as listed here, but the search above then misses it.
            for (const Expected& e : c.expected) listed = listed || (f.field == e.field && f.message == e.message);
            EXPECT_TRUE(listed || !f.IsError()) << "unexpected " << f.Format(result.level);
        }
    }
}

// Paths count from 0 and address cells as [row][column], while the messages name blocks as
// (column, row). With 2 x 2 blocks, cells[0][2] is therefore block column 2 / 2 = 1, row 0. Cells
// beyond the last whole block are dropped: a 5 x 4 field has 5 % 2 = 1 column left over and no
// row, so the message speaks of columns only. A 2 x 2 field with 3 x 3 blocks has 2 / 3 = 0
// blocks, which is why that case lists both the warning and the error.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelCheckTable,
    ::testing::Values(
        CheckCase{"error_block_width_zero.json", {{kError, "blockWidth", "must be at least 1, got 0"}}},
        CheckCase{"error_refill_not_block_sized.json",
                  {{kError, "randomColorMatricesInEmptyBlock[0].gridSize",
                    "the pattern is 3 x 2 cells but blocks are 2 x 2"}}},
        CheckCase{"error_refill_nan_cell.json",
                  {{kError, "randomColorMatricesInEmptyBlock[1].cells[1][0]",
                    "a refill pattern cell must hold a colour, not nan"}}},
        CheckCase{"error_refill_color_missing.json",
                  {{kError, "randomColorMatricesInEmptyBlock[0]",
                    "Element 0 has color \"purple\" that is not present in main field."}}},
        CheckCase{"error_refill_list_empty.json",
                  {{kError, "randomColorMatricesInEmptyBlock",
                    "no refill pattern: emptied blocks could not be refilled"}}},
        CheckCase{"error_goal_negative.json", {{kError, "goals[1].value", "must not be negative, got -2"}}},
        CheckCase{"error_locked_row_outside.json",
                  {{kError, "lockedRowIndexes[0]", "block row 2 is outside the board's 2 block rows (0 to 1)"}}},
        CheckCase{"error_locked_column_outside.json",
                  {{kError, "lockedColumnIndexes[1]",
                    "block column -1 is outside the board's 2 block columns (0 to 1)"}}},
        CheckCase{"error_no_block.json",
                  {{kError, "mainField",
                    "the field has no block: every 2 x 2 square is all nan or the field is smaller than one block"}},
                  true},
        CheckCase{"error_field_smaller_than_block.json",
                  {{kWarning, "mainField.gridSize",
                    "the 2 x 2 field is not a whole number of 3 x 3 blocks; the last 2 column(s) and the last 2 "
                    "row(s) are dropped"},
                   {kError, "mainField",
                    "the field has no block: every 3 x 3 square is all nan or the field is smaller than one block"}}},
        CheckCase{"error_hole_inside_row.json",
                  {{kError, "mainField.cells[0][2]",
                    "hole at block (column 1, row 0) lies between the blocks of block row 0, which then cannot slide"}}},
        CheckCase{"error_hole_inside_column.json",
                  {{kError, "mainField.cells[2][0]",
                    "hole at block (column 0, row 1) lies between the blocks of block column 0, which then cannot "
                    "slide"}}},
        CheckCase{"warning_field_not_whole_blocks.json",
                  {{kWarning, "mainField.gridSize",
                    "the 5 x 4 field is not a whole number of 2 x 2 blocks; the last 1 column(s) are dropped"}}},
        CheckCase{"warning_goal_color_missing.json",
                  {{kWarning, "goals[1].colorType", "Goal 1 has color \"purple\" that is not present in main field."}}},
        CheckCase{"warning_goal_duplicate.json",
                  {{kWarning, "goals[1].colorType",
                    "duplicate goal colour \"red\" (also goals[0]); both goals are counted down, goals[0] first"}}},
        CheckCase{"warning_goals_all_zero.json",
                  {{kWarning, "goals",
                    "every goal is 0 from the start: no goal can change, so the level is never won"}}},
        CheckCase{"warning_goals_empty.json",
                  {{kWarning, "goals", "no goals: no goal can change, so the level is never won"}}},
        CheckCase{"warning_region_not_rectangle.json",
                  {{kWarning, "mainField.cells[0][0]",
                    "the \"red\" region of block (column 0, row 0) is not a rectangle; a jelly covers a rectangle of "
                    "cells"}}},
        CheckCase{"warning_refill_region_not_rectangle.json",
                  {{kWarning, "randomColorMatricesInEmptyBlock[0].cells[0][0]",
                    "the \"red\" region of refill pattern 0 is not a rectangle; a jelly covers a rectangle of cells"}}},
        CheckCase{"warning_merges_horizontally.json",
                  {{kWarning, "mainField.cells[0][1]",
                    "\"red\" touches \"red\" across the border of block (column 0, row 0) and block (column 1, row 0): "
                    "the field merges before the first move"}}},
        CheckCase{"warning_merges_vertically.json",
                  {{kWarning, "mainField.cells[1][0]",
                    "\"green\" touches \"green\" across the border of block (column 0, row 0) and block (column 0, "
                    "row 1): the field merges before the first move"}}},
        CheckCase{"clean_edge_hole_and_uncovered_cells.json", {}}),
    [](const ::testing::TestParamInfo<CheckCase>& row) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so the
        // extension is cut off: error_no_block.json becomes error_no_block. The part before the
        // dot must be unique and free of hyphens.
        std::string name = row.param.file;
        return name.substr(0, name.find('.'));
    });

// A clean two-block level, then the one change a case makes.
Json SmallLevel() {
    // With a block width of 1, cells and blocks are the same. Red and blue differ, so the two
    // blocks do not merge at the start, and red must stay in any replaced field because both the
    // goal and the refill pattern use it.
    return ParseJson(R"({ "difficulty": 0, "maxMovesCount": 5,
      "goals": [ { "colorType": "red", "value": 2 } ], "lockedColumnIndexes": [], "lockedRowIndexes": [],
      "blockWidth": 1, "mainField": { "gridSize": { "x": 2, "y": 1 }, "cells": [ ["red", "blue"] ] },
      "randomColorMatricesInEmptyBlock": [ { "gridSize": { "x": 1, "y": 1 }, "cells": [ ["red"] ] } ] })").value();
}

// A field of `columns` x `rows` one-cell blocks in two alternating colours.
Json Field(int columns, int rows) {
    Json cells = Json::MakeArray();
    for (int r = 0; r < rows; ++r) {
        Json row = Json::MakeArray();
        // A checkerboard: Field(3, 2) gives red, blue, red above blue, red, blue. No two cells
        // that share an edge have the same colour, so the field adds no merge or region findings
        // to the one a case is after.
        for (int c = 0; c < columns; ++c) row.Push((r + c) % 2 ? "blue" : "red");
        cells.Push(row);
    }
    // x counts columns and y counts rows; both must agree with the cells, or the loader reports a
    // mismatch instead of the limit under test.
    return Json::MakeObject({{"gridSize", Json::MakeObject({{"x", columns}, {"y", rows}})}, {"cells", cells}});
}

TEST_F(LevelFixtureTest, LimitsAndMoveCountsAreErrorsOfTheCheck) {
    const struct {
        const char* name;
        std::function<void(Json&)> change;
        const char* field;   // nullptr: the level is clean
        const char* message;
    } cases[] = {
        {"at every limit", [](Json& j) {
             // Lands exactly on each limit: 15 x 15 cells, 1 + 4 = 5 goals and 1 + 63 = 64
             // patterns. The repeated goal colours are worth a warning, so this case can be free
             // of errors but not of findings.
             j["mainField"] = Field(15, 15);
             for (const char* colour : {"blue", "red", "blue", "red"}) j["goals"].Push(Json::MakeObject({{"colorType", colour}, {"value", 1}}));
             for (int i = 1; i < 64; ++i) j["randomColorMatricesInEmptyBlock"].Push(j["randomColorMatricesInEmptyBlock"][0]);
         }, nullptr, ""},
        {"no moves at all", [](Json& j) { j["maxMovesCount"] = 0; }, nullptr, ""},
        {"negative moves", [](Json& j) { j["maxMovesCount"] = -1; }, "maxMovesCount", "must not be negative, got -1"},
        {"board too wide", [](Json& j) { j["mainField"] = Field(16, 2); }, "mainField.gridSize",
         "the board's blocks cover 16 x 2 cells, more than the 15 x 15 the screen shows"},
        {"board too tall in big blocks", [](Json& j) {
             // The limit counts cells, not blocks: 16 / 4 = 4 block rows are few, but 16 cells are
             // more than 15. The refill pattern has to grow to 4 x 4 as well, since a pattern must
             // have the size of a block.
             j["blockWidth"] = 4;
             j["mainField"] = Field(4, 16);
             j["randomColorMatricesInEmptyBlock"][0] = Field(4, 4);
         }, "mainField.gridSize", "the board's blocks cover 4 x 16 cells, more than the 15 x 15 the screen shows"},
        {"too many goals", [](Json& j) {
             // 1 goal from SmallLevel and 5 more make 6, one above the limit.
             for (int i = 0; i < 5; ++i) j["goals"].Push(Json::MakeObject({{"colorType", "blue"}, {"value", 1}}));
         }, "goals", "6 goals, more than the 5 a level may have"},
        {"too many refill patterns", [](Json& j) {
             // 1 + 64 = 65 patterns, one above the limit.
             for (int i = 0; i < 64; ++i) j["randomColorMatricesInEmptyBlock"].Push(j["randomColorMatricesInEmptyBlock"][0]);
         }, "randomColorMatricesInEmptyBlock", "65 refill patterns, more than the 64 a level may have"},
        {"too many rows of cells", [](Json& j) { j["mainField"] = Field(1, 65); }, "mainField.cells",
         "has 65 rows, more than the 64 a level may have"},
        {"too many cells in a row", [](Json& j) { j["randomColorMatricesInEmptyBlock"][0] = Field(65, 1); },
         "randomColorMatricesInEmptyBlock[0].cells[0]", "has 65 cells, more than the 64 a level may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no change carries over to the next.
        Json level = SmallLevel();
        c.change(level);
        // The result covers the findings of the load and of the check alike, so a row does not
        // tell which of the two steps raised its error.
        const LevelCheckResult result = LevelCheck::CheckLoaded(LevelLoader::FromText(level.Dump(), "limits.json"));
        std::string all;
        for (const std::string& line : result.Lines()) all += "\n  " + line;
        // A clean row is held only to having no errors. Leaving here also keeps the null field out
        // of the string comparison below, where it would be undefined behaviour.
        if (!c.field) {
            EXPECT_FALSE(result.hasErrors) << all;
            continue;
        }
        EXPECT_TRUE(result.hasErrors);
        // A failed ASSERT leaves the whole test body, so the remaining cases do not run either.
        ASSERT_FALSE(result.findings.empty());
        bool found = false;
        // One matching error is enough; other findings beside it do not fail the row.
        for (const LevelFinding& f : result.findings) found = found || (f.IsError() && f.field == c.field && f.message == c.message);
        EXPECT_TRUE(found) << all;
    }
}

// Stricter than the table row for the same file, which would let a warning through.
TEST_F(LevelFixtureTest, CleanFixtureHasNoFindingAtAll) {
    const LevelCheckResult result = CheckFixture("clean_edge_hole_and_uncovered_cells.json");
    EXPECT_TRUE(result.findings.empty()) << (result.findings.empty() ? "" : result.findings[0].Format(result.level));
}

TEST_F(LevelFixtureTest, FindingLinesNameLevelSeverityFieldAndReason) {
    const LevelCheckResult result = CheckFixture("error_goal_negative.json");
    // Makes index 0 below valid and proves that the negative goal draws no second finding.
    ASSERT_EQ(result.Lines().size(), 1u);
    EXPECT_EQ(result.Lines()[0], "error_goal_negative.json: error: goals[1].value: must not be negative, got -2");
    result.WriteToLog();
    // The finding must reach the log once, at error level and with its field path.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "goals[1].value"), 1u);
}

TEST_F(LevelFixtureTest, UnreadableFileIsAnErrorOfTheLoad) {
    const LevelCheckResult result = CheckFixture("no-such-level.json");
    EXPECT_TRUE(result.hasErrors);
    ASSERT_EQ(result.findings.size(), 1u);
    // The fault concerns the file as a whole, so there is no field to name and the path is empty.
    EXPECT_EQ(result.findings[0].field, "");
}

// Built on GameWorldTest and not on LevelFixtureTest, so the folder of fixture levels is not put
// in place and the paths below are read from the store in force without it.
class ShippedLevels : public test::GameWorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedLevels, LoadAndPassTheChecksWithoutFindings) {
    const LevelLoadResult loaded = LevelLoader::FromContent(GetParam());
    // Guards the uses of loaded.level further down. Loading is a step of its own here because the
    // test needs the level as well as the findings.
    ASSERT_TRUE(loaded.level) << (loaded.findings.empty() ? "" : loaded.findings[0].Format(loaded.file));
    const LevelCheckResult result = LevelCheck::CheckLoaded(loaded);
    std::string all;
    for (const std::string& line : result.Lines()) all += "\n  " + line;
    // Warnings count here too, unlike in the limit cases.
    EXPECT_TRUE(result.findings.empty()) << all;
    const MatrixSize blocks = loaded.level->BlocksSize();
    // Counted in blocks, not cells: a shipped board has 2 to 5 blocks along each side.
    EXPECT_TRUE(blocks.width >= 2 && blocks.width <= 5 && blocks.height >= 2 && blocks.height <= 5);
    // The outcome of this call is read from the log.
    loaded.level->Check();
    EXPECT_TRUE(log.Contains("Colors are OK."));
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedLevels,
                         ::testing::Values("levels/001.json", "levels/002.json", "levels/003.json"));

class LevelListTest : public test::GameWorldTest {};

TEST_F(LevelListTest, EmptyListIsAnError) {
    // The loop start of 1 must not add a warning of its own, although an empty list has no level
    // 1; hence exactly one line below.
    const LevelCheckResult result = LevelCheck::CheckLevelList({}, 1, "settings/game.json");
    EXPECT_TRUE(result.hasErrors);
    ASSERT_EQ(result.Lines().size(), 1u);
    EXPECT_EQ(result.Lines()[0],
              "settings/game.json: error: levels: the level list is empty: there is no level to play");
}

TEST_F(LevelListTest, LoopStartOutsideTheListIsClampedWithAWarning) {
    const std::vector<std::string> levels{"001.json", "002.json", "003.json"};
    struct Row {
        // Counts from 1, so with three levels 1 to 3 are in range; 0 and -5 are raised to 1, while
        // 4 and 99 are lowered to 3.
        int32_t loopFrom;
        int32_t clamped;
    };
    for (const Row row : {Row{1, 1}, Row{3, 3}, Row{0, 1}, Row{-5, 1}, Row{4, 3}, Row{99, 3}}) {
        EXPECT_EQ(LevelCheck::ClampLoopLevelsFromLevel(row.loopFrom, 3), row.clamped) << row.loopFrom;
        const LevelCheckResult result = LevelCheck::CheckLevelList(levels, row.loopFrom, "game.json");
        EXPECT_FALSE(result.hasErrors);
        // A warning is due exactly when clamping changes the value, so the two ends of the range,
        // 1 and 3, must give none.
        EXPECT_EQ(result.findings.size(), row.loopFrom == row.clamped ? 0u : 1u) << row.loopFrom;
    }
    EXPECT_EQ(LevelCheck::CheckLevelList(levels, 7, "game.json").Lines()[0],
              "game.json: warning: loopLevelsFromLevel: 7 is outside the level list (1 to 3); it is clamped to 3");
    // With no levels the range would run from 1 to 0 and hold nothing; the result must still be 1,
    // not 0.
    EXPECT_EQ(LevelCheck::ClampLoopLevelsFromLevel(5, 0), 1);
}

} // namespace
} // namespace wg
