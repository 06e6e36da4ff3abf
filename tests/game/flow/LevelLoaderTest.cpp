/*
 * Checks how text, a JSON value or a content file becomes either a level or a list of findings.
 * Most tests take one valid level, damage a copy of it and compare the field path and the reason
 * that come back. The last tests cut the text short, overwrite random bytes and put odd values in
 * each place of the document, and hold the loader to a general rule: it does not throw, and it
 * returns a level exactly when it reports no error. Levels that still load after a replaced value
 * go on to the content check, which must not throw either.
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "game/flow/LevelCheck.h"
#include "game/flow/LevelLoader.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// The tests below depend on positions in this level, such as goals[1] or cells[3][1], and the test
// for repeated keys also searches for pieces of its exact text, spaces included. Valid means only
// that it loads without findings: the red cells of the first block form an L, which is a matter
// for the content check.
const char* const kValidLevel = R"({
  "difficulty": 0.25,
  "maxMovesCount": 12,
  "goals": [ { "colorType": "red", "value": 6 }, { "colorType": "blue", "value": 4 } ],
  "lockedColumnIndexes": [0],
  "lockedRowIndexes": [1],
  "blockWidth": 2,
  "mainField": { "gridSize": { "x": 4, "y": 4 },
                 "cells": [ ["red","red","blue","blue"],
                            ["red","green","blue","blue"],
                            ["yellow","yellow","purple","purple"],
                            ["nan","nan","purple","red"] ] },
  "randomColorMatricesInEmptyBlock": [
    { "gridSize": { "x": 2, "y": 2 }, "cells": [ ["green","green"], ["yellow","red"] ] }
  ]
})";

// Only printable ASCII: a damaged file must not leak raw bytes into the log.
bool IsPrintable(const std::string& text) {
    // The cast makes bytes from 0x80 up compare as 128 to 255 whether or not char is signed, so
    // the upper bound rejects them. Tab and newline fail the lower bound, so text that passes is a
    // single line. Empty text passes.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return true;
}

// Returns the first finding with exactly this path, or null. The pointer leads into
// result.findings, so the result must outlive it and stay unchanged.
const LevelFinding* FindField(const LevelLoadResult& result, const std::string& field) {
    for (const LevelFinding& f : result.findings)
        if (f.field == field) return &f;
    return nullptr;
}

class LevelLoaderTest : public test::GameWorldTest {};

TEST_F(LevelLoaderTest, ReadsEveryFieldOfAValidLevel) {
    const LevelLoadResult result = LevelLoader::FromText(kValidLevel, "valid.json");
    // The lines below dereference the level, so the test has to stop here if there is none.
    ASSERT_TRUE(result.level) << (result.findings.empty() ? "" : result.findings[0].Format(result.file));
    EXPECT_TRUE(result.findings.empty());
    const Level& level = *result.level;
    EXPECT_FLOAT_EQ(level.difficulty, 0.25f);
    EXPECT_EQ(level.maxMovesCount, 12);
    EXPECT_EQ(level.goals, (std::vector<LevelGoal>{{JellyColorType::red, 6}, {JellyColorType::blue, 4}}));
    EXPECT_EQ(level.lockedColumnIndexes, std::vector<int32_t>{0});
    EXPECT_EQ(level.lockedRowIndexes, std::vector<int32_t>{1});
    EXPECT_EQ(level.blockWidth, 2);
    // x is the number of columns and y the number of rows. The field is square, so this line would
    // not notice the two being swapped; the single cells below do.
    EXPECT_EQ(level.mainField.colorMatrix.gridSize, glm::ivec2(4, 4));
    // cells[y][x]: row 1, column 1 is the lone green; row 3 starts with two empty cells.
    EXPECT_EQ(level.mainField.colorMatrix.GetCell(1, 1), JellyColorType::green);
    EXPECT_EQ(level.mainField.colorMatrix.GetCell(3, 3), JellyColorType::red);
    // GetCell takes the column before the row, the reverse of the file's cells[y][x]. GetCell(0,
    // 3) is therefore cells[3][0], which is nan, while the swapped reading would find the blue of
    // cells[0][3].
    EXPECT_EQ(level.mainField.colorMatrix.GetCell(0, 3), JellyColorType::nan);
    EXPECT_EQ(level.mainField.colorMatrix.GetCell(2, 2), JellyColorType::purple);
    using C = JellyColorType;
    // The outer level is the row, in the same order as in the file, and empty cells stay in place
    // as nan.
    EXPECT_EQ(level.mainField.ToColorMatrix(), (ColorMatrix{{C::red, C::red, C::blue, C::blue},
                                                           {C::red, C::green, C::blue, C::blue},
                                                           {C::yellow, C::yellow, C::purple, C::purple},
                                                           {C::nan, C::nan, C::purple, C::red}}));
    ASSERT_EQ(level.randomColorMatricesInEmptyBlock.size(), 1u);
    EXPECT_EQ(level.randomColorMatricesInEmptyBlock[0].ToColorMatrix(),
              (ColorMatrix{{C::green, C::green}, {C::yellow, C::red}}));
    // 4 cells / block width 2 = 2 blocks each way; the lower left block counts although half of
    // its cells are nan.
    EXPECT_EQ(level.BlocksSize(), (MatrixSize{2, 2}));
}

TEST_F(LevelLoaderTest, MissingBlockWidthIsTwo) {
    Json j = ParseJson(kValidLevel).value();
    // The valid level also says 2, so only with the key gone does the value below come from the
    // default.
    j.Erase("blockWidth");
    const LevelLoadResult result = LevelLoader::FromJson(j, "no-width.json");
    ASSERT_TRUE(result.level);
    EXPECT_EQ(result.level->blockWidth, 2);
}

TEST_F(LevelLoaderTest, UnknownFieldIsAWarningAndTheLevelStillLoads) {
    Json j = ParseJson(kValidLevel).value();
    // Key names are matched by exact case: this adds a second key beside the intact blockWidth
    // instead of changing it.
    j["blockwidth"] = 3;
    j["goals"][0]["count"] = 1;
    const LevelLoadResult result = LevelLoader::FromJson(j, "typo.json");
    ASSERT_TRUE(result.level);
    EXPECT_FALSE(result.HasErrors());
    // Exactly the two added keys are reported, the one at the root before the nested one.
    ASSERT_EQ(result.findings.size(), 2u);
    EXPECT_EQ(result.findings[0].Format(result.file), "typo.json: warning: blockwidth: unknown field, ignored");
    EXPECT_EQ(result.findings[1].field, "goals[0].count");
}

struct BadLevelCase {
    const char* name;
    // Edits a freshly parsed copy of kValidLevel in place and must break it badly enough that no
    // level is returned.
    std::function<void(Json&)> damage;
    // Path from the root, with array indexes in brackets; empty when the document as a whole is
    // wrong.
    const char* field;
    const char* message;
};

// Lets GoogleTest name the case in a failure instead of dumping the bytes of the struct.
void PrintTo(const BadLevelCase& c, std::ostream* os) { *os << c.name; }

class LevelLoaderBadInput : public test::GameWorldTest, public ::testing::WithParamInterface<BadLevelCase> {};

TEST_P(LevelLoaderBadInput, ReportsFieldAndReason) {
    Json j = ParseJson(kValidLevel).value();
    GetParam().damage(j);
    // The damaged value is written out and parsed again, so numbers such as 12.5 and 4294967296
    // reach the loader the way they would from a file.
    const LevelLoadResult result = LevelLoader::FromText(j.Dump(), "bad.json");
    EXPECT_FALSE(result.level);
    // Also makes findings[0] in the next message valid, since an error implies at least one
    // finding.
    ASSERT_TRUE(result.HasErrors());
    // Searches by path, so other findings may come along without failing the case. If several
    // share the path, the first is the one compared.
    const LevelFinding* finding = FindField(result, GetParam().field);
    ASSERT_NE(finding, nullptr) << "no finding for " << GetParam().field << "; first: "
                                << result.findings[0].Format(result.file);
    EXPECT_TRUE(finding->IsError());
    EXPECT_EQ(finding->message, GetParam().message);
}

// Each row breaks one thing, and its indexes point into kValidLevel: RemoveItem(3) leaves row 1
// with 3 cells against the 4 of row 0, and the gridSize rows claim 3 or 5 where the cells give 4.
// 4294967296 is 2 to the power of 32, a whole number but too large for 32 bits. The case names
// become test names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelLoaderBadInput,
    ::testing::Values(
        BadLevelCase{"RootNotObject", [](Json& j) { j = Json::MakeArray({1}); }, "",
                     "a level file must hold one JSON object, got an array"},
        BadLevelCase{"MissingMoves", [](Json& j) { j.Erase("maxMovesCount"); }, "maxMovesCount",
                     "required field is missing"},
        BadLevelCase{"MissingField", [](Json& j) { j.Erase("mainField"); }, "mainField", "required field is missing"},
        BadLevelCase{"MissingGoalValue", [](Json& j) { j["goals"][1].Erase("value"); }, "goals[1].value",
                     "required field is missing"},
        BadLevelCase{"MovesAsText", [](Json& j) { j["maxMovesCount"] = "12"; }, "maxMovesCount",
                     "must be a whole number, got a string"},
        BadLevelCase{"MovesWithFraction", [](Json& j) { j["maxMovesCount"] = 12.5; }, "maxMovesCount",
                     "must be a whole number, got 12.5"},
        BadLevelCase{"MovesTooLarge", [](Json& j) { j["maxMovesCount"] = 4294967296LL; }, "maxMovesCount",
                     "must be a 32-bit integer, got 4294967296"},
        BadLevelCase{"DifficultyAsBool", [](Json& j) { j["difficulty"] = true; }, "difficulty",
                     "must be a number, got a boolean"},
        BadLevelCase{"GoalsNotArray", [](Json& j) { j["goals"] = Json::MakeObject(); }, "goals",
                     "must be an array of { \"colorType\": colour, \"value\": count }, got an object"},
        BadLevelCase{"GoalColourNumber", [](Json& j) { j["goals"][0]["colorType"] = 3; }, "goals[0].colorType",
                     "must be a colour name (one of nan, red, green, purple, yellow, blue), got 3"},
        BadLevelCase{"LockedRowNotInteger", [](Json& j) { j["lockedRowIndexes"] = Json::MakeArray({1, "2"}); },
                     "lockedRowIndexes[1]", "must be a whole number, got a string"},
        BadLevelCase{"UnknownColour", [](Json& j) { j["mainField"]["cells"][2][3] = "orange"; },
                     "mainField.cells[2][3]",
                     "unknown colour \"orange\"; colours are nan, red, green, purple, yellow, blue"},
        BadLevelCase{"ColourNamesAreCaseSensitive",
                     [](Json& j) { j["randomColorMatricesInEmptyBlock"][0]["cells"][1][0] = "Red"; },
                     "randomColorMatricesInEmptyBlock[0].cells[1][0]",
                     "unknown colour \"Red\"; colours are nan, red, green, purple, yellow, blue"},
        BadLevelCase{"RowsOfDifferentLength", [](Json& j) { j["mainField"]["cells"][1].RemoveItem(3); },
                     "mainField.cells[1]", "row has 3 cells but row 0 has 4"},
        BadLevelCase{"RowNotArray", [](Json& j) { j["mainField"]["cells"][2] = "red"; }, "mainField.cells[2]",
                     "must be an array of colour names, got a string"},
        BadLevelCase{"GridSizeRowsMismatch", [](Json& j) { j["mainField"]["gridSize"]["y"] = 3; },
                     "mainField.gridSize.y", "3 does not match the 4 rows of cells"},
        BadLevelCase{"GridSizeColumnsMismatch", [](Json& j) { j["mainField"]["gridSize"]["x"] = 5; },
                     "mainField.gridSize.x", "5 does not match the 4 cells of each row"},
        BadLevelCase{"GridSizeNegative", [](Json& j) { j["mainField"]["gridSize"]["x"] = -4; },
                     "mainField.gridSize.x", "must not be negative, got -4"},
        BadLevelCase{"MissingGridSize", [](Json& j) { j["randomColorMatricesInEmptyBlock"][0].Erase("gridSize"); },
                     "randomColorMatricesInEmptyBlock[0].gridSize", "required field is missing"},
        BadLevelCase{"PatternsNotArray", [](Json& j) { j["randomColorMatricesInEmptyBlock"] = nullptr; },
                     "randomColorMatricesInEmptyBlock", "must be an array of colour patterns, got null"}),
    [](const ::testing::TestParamInfo<BadLevelCase>& row) { return std::string(row.param.name); });

TEST_F(LevelLoaderTest, AKeyGivenTwiceInOneObjectIsAnError) {
    // These cases edit the text and not a Json value, because assigning through j["key"]
    // overwrites the member that is already there and so cannot produce a second one.
    const struct {
        // Must occur in kValidLevel character for character; the first occurrence is the one
        // replaced.
        const char* from;
        const char* to;
        const char* field;
    } cases[] = {
        {R"("maxMovesCount": 12,)", R"("maxMovesCount": 12, "maxMovesCount": 99,)", "maxMovesCount"},
        {R"({ "colorType": "blue", "value": 4 })", R"({ "colorType": "blue", "value": 4, "colorType": "red" })",
         "goals[1].colorType"},
        {R"("gridSize": { "x": 2, "y": 2 })", R"("gridSize": { "x": 2, "y": 2, "y": 3 })",
         "randomColorMatricesInEmptyBlock[0].gridSize.y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string text = kValidLevel;
        // If the piece is not in the text, find returns npos and replace throws std::out_of_range,
        // so a change to kValidLevel that breaks a case shows up at once.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        const LevelLoadResult result = LevelLoader::FromText(text, "twice.json");
        EXPECT_FALSE(result.level);
        bool found = false;
        // Only the start of the message is compared, which leaves the rest of its wording open.
        for (const LevelFinding& f : result.findings)
            found = found || (f.IsError() && f.field == c.field &&
                              f.message.starts_with("given twice in one object"));
        EXPECT_TRUE(found) << (result.findings.empty() ? "no finding" : result.findings.back().Format(result.file));
    }
    // The same key in two different objects is fine.
    EXPECT_TRUE(LevelLoader::FromText(kValidLevel, "once.json").level);
}

TEST_F(LevelLoaderTest, ReportsEveryErrorNotOnlyTheFirst) {
    Json j = ParseJson(kValidLevel).value();
    j.Erase("difficulty");
    // Four independent faults: a missing field, two unknown colour names and a cell of the wrong
    // type. A bad cell in row 0 must not keep the loader from reading on to row 3.
    j["goals"][1]["colorType"] = "pink";
    j["mainField"]["cells"][0][0] = "teal";
    j["mainField"]["cells"][3][1] = 7;
    const LevelLoadResult result = LevelLoader::FromJson(j, "many.json");
    std::vector<std::string> fields;
    for (const LevelFinding& f : result.findings) fields.push_back(f.field);
    // Comparing the whole list also fixes the order, goals before field and field rows from top to
    // bottom, and rules out follow-up findings.
    EXPECT_EQ(fields, (std::vector<std::string>{"difficulty", "goals[1].colorType", "mainField.cells[0][0]",
                                                "mainField.cells[3][1]"}));
}

TEST_F(LevelLoaderTest, MalformedJsonNamesFileLineAndColumn) {
    // The third line holds 12 characters, two spaces and "goals": [ with its quotes, and then the
    // text ends. The error is therefore expected at column 13, just past the last one.
    const LevelLoadResult result = LevelLoader::FromText("{\n  \"difficulty\": 0,\n  \"goals\": [", "cut.json");
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].field, "");
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; what
    // the parser says after the position is left open.
    EXPECT_EQ(result.findings[0].Format(result.file).rfind("cut.json: error: not valid JSON: parse error at line 3, column 13", 0), 0u)
        << result.findings[0].Format(result.file);
}

TEST_F(LevelLoaderTest, MissingContentFileIsAnErrorNamingIt) {
    const LevelLoadResult result = LevelLoader::FromContent("levels/does-not-exist.json");
    EXPECT_FALSE(result.level);
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.file, "levels/does-not-exist.json");
    // Only the file name and the reason are searched for, so the message may carry more text
    // around them.
    EXPECT_NE(result.findings[0].message.find("does-not-exist.json: file not found"), std::string::npos);
}

TEST_F(LevelLoaderTest, SurvivesEveryTruncation) {
    const std::string text = kValidLevel;
    // A cut at this index drops the brace itself, so the root object stays open and the text
    // cannot be valid. That is why the comparison below includes equality.
    const size_t lastBrace = text.rfind('}');
    // Starts at 0, so empty text is covered too and must give an error like the other cuts.
    for (size_t cut = 0; cut < text.size(); ++cut) {
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the result is needed afterwards.
        LevelLoadResult result;
        ASSERT_NO_THROW(result = LevelLoader::FromText(std::string_view(text).substr(0, cut), "cut.json"));
        if (cut <= lastBrace) {
            EXPECT_TRUE(result.HasErrors()) << "cut at " << cut;
            EXPECT_FALSE(result.level) << "cut at " << cut;
        }
    }
}

TEST_F(LevelLoaderTest, SurvivesRandomByteFlips) {
    const std::string text = kValidLevel;
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<size_t> position(0, text.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> flips(1, 4);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        // A position may be drawn twice and a new byte may equal the old one, so a round changes
        // at most four bytes and sometimes none.
        for (int k = flips(random); k > 0; --k) damaged[position(random)] = static_cast<char>(byte(random));
        LevelLoadResult result;
        ASSERT_NO_THROW(result = LevelLoader::FromText(damaged, "flip.json"));
        // No fixed outcome can be expected: one changed digit turns 12 moves into 17 and the level
        // still loads. What must hold is that a level is there exactly when there is no error;
        // warnings do not count.
        EXPECT_EQ(result.level.has_value(), !result.HasErrors());
        for (const LevelFinding& f : result.findings) {
            // Findings may quote keys and values from the damaged text, so the finished line is
            // what has to be printable.
            const std::string line = f.Format(result.file);
            EXPECT_FALSE(f.message.empty());
            EXPECT_TRUE(IsPrintable(line)) << line;
        }
    }
}

// Where a value sits in a document: keys and indexes from the root.
struct Place {
    // The empty string marks an array step, which works as long as no object in the level has an
    // empty key.
    std::vector<std::string> keys; // "" for an array step
    // Runs parallel to keys and has the same length; the entry of an object step is 0 and is not
    // read.
    std::vector<size_t> indexes;
    // For failure messages: the value of the second goal reads /goals/1/value, and the root gives
    // an empty string.
    std::string ToString() const {
        std::string out;
        for (size_t i = 0; i < keys.size(); ++i) out += keys[i].empty() ? "/" + std::to_string(indexes[i]) : "/" + keys[i];
        return out;
    }
    // Returns an extended copy and leaves this place as it is, so a parent can be extended once
    // for each of its children.
    Place Then(std::string key, size_t index) const {
        Place next = *this;
        next.keys.push_back(std::move(key));
        next.indexes.push_back(index);
        return next;
    }
};

// Returns a reference into root, so assigning to it replaces that part of the document; an empty
// place replaces the whole document. The place must exist in root, which holds here because the
// places are collected from the same level that is copied.
Json& At(Json& root, const Place& place) {
    // A pointer, because a reference could not be moved on to the next node.
    Json* node = &root;
    for (size_t i = 0; i < place.keys.size(); ++i) node = place.keys[i].empty() ? &(*node)[place.indexes[i]] : &(*node)[place.keys[i]];
    return *node;
}

// Records a node before its children, so whole objects and arrays are listed as well as single
// values: /goals, then /goals/0, then /goals/0/colorType. The first entry is the root, and plain
// values end the recursion.
void CollectPlaces(const Json& node, const Place& at, std::vector<Place>& out) {
    out.push_back(at);
    if (node.IsObject())
        for (const JsonMember& m : node.Members()) CollectPlaces(m.second, at.Then(m.first, 0), out);
    else if (node.IsArray())
        for (size_t i = 0; i < node.Size(); ++i) CollectPlaces(node[i], at.Then("", i), out);
}

TEST_F(LevelLoaderTest, SurvivesAnyValueOfTheWrongShapeAnywhere) {
    const Json valid = ParseJson(kValidLevel).value();
    std::vector<Place> places;
    CollectPlaces(valid, Place(), places);
    // Covers each JSON type and the edges of the number types. The smallest 64-bit integer is
    // written as a subtraction because its digits alone do not fit in a long long. The string with
    // a zero byte needs its length of 5, or it would end after "re". 2147483648 is one more than a
    // 32-bit signed integer can hold.
    const std::vector<Json> oddValues = {nullptr, true, -1, 0, 4294967296LL, -9223372036854775807LL - 1,
                                         18446744073709551615ULL, 1e308, -0.5, "", "nan", std::string("re\0d\xff", 5),
                                         Json::MakeArray(), Json::MakeArray({Json::MakeArray()}), Json::MakeObject(),
                                         ParseJson(R"({"x": -1, "y": 2147483648})").value()};
    for (const Place& place : places) {
        for (const Json& odd : oddValues) {
            // Starts from the valid level for each pair, so exactly one place is replaced at a
            // time.
            Json damaged = valid;
            At(damaged, place) = odd;
            LevelLoadResult result;
            ASSERT_NO_THROW(result = LevelLoader::FromJson(damaged, "odd.json")) << place.ToString();
            // Some of the values are fine where they land, such as 0 for maxMovesCount or "nan"
            // for a cell, so the test asserts the link between level and errors and not a failure.
            EXPECT_EQ(result.level.has_value(), !result.HasErrors()) << place.ToString();
            for (const LevelFinding& f : result.findings) EXPECT_TRUE(IsPrintable(f.Format(result.file)));
            // Whatever loads must also survive the content checks.
            if (result.level) {
                // A level can load and still be odd, for example with an empty list of goals, and
                // the check has to turn that into findings instead of an exception.
                ASSERT_NO_THROW(LevelCheck::CheckLevel(*result.level, "odd.json"));
            }
        }
    }
}

} // namespace
} // namespace wg
