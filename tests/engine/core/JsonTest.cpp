/*
 * Pins down the JSON parser and writer from both ends: which texts are accepted and as what number
 * kind, where and why others are refused, and the exact characters written. Tables of text and
 * expected result drive the early tests, and most written values are parsed again to show that
 * nothing is lost. The last test runs the shipped content files and golden traces through the same
 * parse and write path. Exact output matters because golden traces are compared as raw bytes.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Json.h"

namespace wg {
namespace {

// Reads in binary mode so that line endings reach the comparison unchanged. A file that cannot be
// opened gives an empty text, which ParseJson then refuses.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds depth arrays inside one another, the innermost empty: depth 2 gives "[[]]".
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// The kind follows the spelling, not the value: "2.0" is a Float although it is whole, and "-0" is
// an Integer because of its sign. Integers that fit neither 64-bit type fall back to Float instead
// of failing.
TEST(Json, NumbersKeepTheKindTheTextGaveThem) {
    const struct {
        const char* text;
        Json::Kind kind;
        double value;
    } cases[] = {
        {"0", Json::Kind::Unsigned, 0},
        {"-0", Json::Kind::Integer, 0},
        {"42", Json::Kind::Unsigned, 42},
        {"-7", Json::Kind::Integer, -7},
        {"18446744073709551615", Json::Kind::Unsigned, 18446744073709551615.0},
        {"-9223372036854775808", Json::Kind::Integer, -9223372036854775808.0},
        // Too large for 64 bits: a float, as every other reader of these files takes it.
        {"18446744073709551616", Json::Kind::Float, 18446744073709551616.0},
        {"-9223372036854775809", Json::Kind::Float, -9223372036854775809.0},
        {"2.0", Json::Kind::Float, 2.0},
        {"1e2", Json::Kind::Float, 100.0},
        {"-0.25E-2", Json::Kind::Float, -0.0025},
        {"0.1", Json::Kind::Float, 0.1},
        {"1e-400", Json::Kind::Float, 0.0}, // below the smallest double: zero, not an error
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Json> v = ParseJson(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->GetKind(), c.kind);
        EXPECT_EQ(v->Number(), c.value);
    }
    // The table compares as doubles, where 18446744073709551615 rounds to the same value as
    // 18446744073709551616. Reading the two extremes as integers shows that no digit was lost.
    EXPECT_EQ(ParseJson("-9223372036854775808")->Int(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ParseJson("18446744073709551615")->Uint(), std::numeric_limits<uint64_t>::max());
}

// Lines and columns start at 1, and a text that ends too early is reported one column past its
// last character. A bad escape is placed at its backslash, a repeated key at its second opening
// quote, and a broken UTF-8 sequence at the byte that broke it: in the row with the key k the lead
// byte is in column 8, so the '(' after it is reported in column 9.
TEST(Json, RefusedTextsNameTheProblemAndWhereItIs) {
    const struct {
        std::string text;
        size_t line, column;
        const char* reason; // a part of it
        // Path to the value being read, such as g[1].x for member x of the second element of g. An
        // empty string mostly means that the row does not check the path.
        const char* field;
    } cases[] = {
        {"", 1, 1, "unexpected end of the text; expected a value", ""},
        {"{\n  \"difficulty\": 0,\n  \"goals\": [", 3, 13, "unexpected end of the text", "goals[0]"},
        {"{\n\"a\": ,\n}", 2, 6, "unexpected ','; expected a value", "a"},
        {"[1, 2,]", 1, 7, "unexpected ']'; expected a value", "[2]"},
        {"{\"a\": 1 \"b\": 2}", 1, 9, "expected ',' or '}'", ""},
        {"{a: 1}", 1, 2, "expected a key in double quotes", ""},
        {"{\"a\" 1}", 1, 6, "expected ':'", ""},
        {"[1] [2]", 1, 5, "text after the end of the document", ""},
        {"nul", 1, 1, "invalid literal", ""},
        {"True", 1, 1, "unexpected 'T'", ""},
        // Keys given twice: the first would be dropped without a word.
        {"{\"a\": 1, \"a\": 2}", 1, 10, "the key \"a\" is given twice in one object", "a"},
        {"{\"g\": [{}, {\"x\": 1,\n \"x\": 1}]}", 2, 2, "given twice", "g[1].x"},
        // Numbers.
        {"01", 1, 1, "may not start with 0", ""},
        {"-", 1, 2, "expected a digit after '-'", ""},
        {"1.", 1, 3, "expected a digit after '.'", ""},
        {"1e+", 1, 4, "expected a digit in the exponent", ""},
        {"+1", 1, 1, "unexpected '+'", ""},
        {"[1e400]", 1, 2, "the number 1e400 is beyond the range of a double", "[0]"},
        {"-1e309", 1, 1, "beyond the range", ""},
        // Texts, escapes and UTF-8.
        {"\"abc", 1, 5, "unexpected end of the text inside a quoted text", ""},
        {"\"a\nb\"", 1, 3, "control character byte 0x0a in a quoted text", ""},
        {"\"\\q\"", 1, 2, "invalid escape \\q", ""},
        {"\"\\u12\"", 1, 2, "expected four hex digits", ""},
        {"\"\\udc00\"", 1, 2, "a low surrogate without a high one", ""},
        {"\"\\ud800x\"", 1, 2, "a high surrogate must be followed", ""},
        {"\"\\ud800\\u0041\"", 1, 2, "a high surrogate must be followed", ""},
        {"\"\xff\"", 1, 2, "invalid UTF-8: unexpected byte 0xff", ""},
        {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8: unexpected byte 0xc0", ""},   // overlong '/'
        {"\"\xE0\x80\x80\"", 1, 3, "invalid UTF-8: unexpected byte 0x80", ""}, // overlong
        {"\"\xED\xA0\x80\"", 1, 3, "invalid UTF-8", ""},                        // a surrogate
        {"\"\xF4\x90\x80\x80\"", 1, 3, "invalid UTF-8", ""},                    // beyond U+10FFFF
        {"\"\xC3", 1, 3, "unexpected end of the text inside a quoted text", ""},
        {"{\"k\": \"\xC3(\"}", 1, 9, "invalid UTF-8: unexpected '('", "k"},
        // Nesting a hostile file could use to overflow the stack.
        {Nested(kMaxJsonDepth + 1), 1, static_cast<size_t>(kMaxJsonDepth) + 1, "nested deeper than 128 levels", ""},
        {"{\"a\":" + Nested(kMaxJsonDepth) + "}", 1, 6 + static_cast<size_t>(kMaxJsonDepth) - 1, "nested deeper", ""},
        {Nested(100000), 1, static_cast<size_t>(kMaxJsonDepth) + 1, "nested deeper", ""},
    };
    for (const auto& c : cases) {
        // The deepest row is 200000 characters long, so the trace shows just its start.
        SCOPED_TRACE(c.text.substr(0, 60));
        JsonParseError error;
        EXPECT_FALSE(ParseJson(c.text, &error));
        EXPECT_EQ(error.line, c.line) << error.Message();
        EXPECT_EQ(error.column, c.column) << error.Message();
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.Message();
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(error.Message().rfind("parse error at line " + std::to_string(c.line) + ", column ", 0), 0u);
        // The flag must be set for the repeated-key rows and stay clear for the rest.
        EXPECT_EQ(error.duplicateKey, error.reason.find("given twice") != std::string::npos);
        // Rows with an empty field skip this, except for repeated keys, where the path must name
        // the key.
        if (error.duplicateKey || *c.field) {
            EXPECT_EQ(error.field, c.field);
        }
    }
    // The limit is inclusive: 128 levels parse and the 129th bracket is refused. Objects count
    // too, which is why an object around 128 arrays fails at column 133: its five leading
    // characters put the first bracket in column 6, and the 128th is 127 further on.
    EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth)));
}

TEST(Json, TextsAndEscapesReadAsUtf8) {
    const struct {
        const char* text;
        std::string value;
    } cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\u0000")", std::string(1, '\0')},
        {"\"J\xC3\xB6rg \xF0\x9F\x98\x80\"", "J\xC3\xB6rg \xF0\x9F\x98\x80"},
        {"\xEF\xBB\xBF\"bom\"", "bom"},
    };
    for (const auto& c : cases) {
        const std::optional<Json> v = ParseJson(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->Text(), c.value) << c.text;
    }
}

// A whole double keeps its ".0", so it reads back as a Float and not as an integer. Plain digits
// serve from 0.0001 up to 1e14; 1e15 and 0.00001 already take an exponent, written with a sign and
// at least two digits.
TEST(Json, WritesNumbersAsTheSavedFilesHaveThem) {
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {Json(0), "0"},
        {Json(-12), "-12"},
        {Json(uint64_t{18446744073709551615u}), "18446744073709551615"},
        {Json(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Json(2.0), "2.0"},
        {Json(0.0), "0.0"},
        {Json(-0.0), "-0.0"},
        {Json(0.5), "0.5"},
        {Json(0.1), "0.1"},
        {Json(1e14), "100000000000000.0"},
        {Json(1e15), "1e+15"},
        {Json(1e16), "1e+16"},
        {Json(1e20), "1e+20"},
        {Json(123456.789e3), "123456789.0"},
        {Json(0.0001), "0.0001"},
        {Json(0.00001), "1e-05"},
        {Json(1.5e-300), "1.5e-300"},
        {Json(5e-324), "5e-324"},
        {Json(1.7976931348623157e308), "1.7976931348623157e+308"},
        {Json(std::nan("")), "null"},
        {Json(-std::numeric_limits<double>::infinity()), "null"},
        // Floats are written as the doubles that hold them.
        {Json(0.1f), "0.10000000149011612"},
        {Json(0.25f), "0.25"},
        {Json(24.0f), "24.0"},
        // Grisu2's digits, not the shortest that read back (...312): saved files hold these.
        {Json(200.748809814453125), "200.74880981445313"},
        {Json(-3.556169393814842e-26), "-3.5561693938148423e-26"},
        {Json(-1.453000149339996e+17), "-1.4530001493399962e+17"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteJson(c.value), c.text);
        // NaN and infinity are written as null, which holds no number to read back.
        if (std::isfinite(c.value.Number())) {
            EXPECT_EQ(ParseJson(c.text)->Number(), c.value.Number()) << c.text << " does not read back";
        }
    }
}

// An invalid sequence costs one replacement character for each failed start. E0 80 80 gives three,
// because the first 80 cannot follow E0 and is read again as a bad start, as is the second; the
// cut-off E2 82 is a valid beginning and gives just one. "a\xFF" and "b" are separate literals
// because a hex escape would otherwise take the b as another digit.
TEST(Json, WritesTextsEscapedAndBadUtf8Replaced) {
    const struct {
        std::string text;
        const char* plain;
        const char* ascii;
    } cases[] = {
        {"a\"b\\c/d", R"("a\"b\\c/d")", R"("a\"b\\c/d")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\"", R"("\u0001\u001f\u007f")"},
        {std::string(1, '\0'), R"("\u0000")", R"("\u0000")"},
        {"J\xC3\xB6rg \xF0\x9F\x98\x80", "\"J\xC3\xB6rg \xF0\x9F\x98\x80\"", R"("J\u00f6rg \ud83d\ude00")"},
        // Each bad sequence is one U+FFFD; a byte that ended one is read again.
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\"", R"("a\ufffdb")"},
        {"\xC3(", "\"\xEF\xBF\xBD(\"", R"("\ufffd(")"},
        {"\xE2\x82", "\"\xEF\xBF\xBD\"", R"("\ufffd")"},
        {"\xE0\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", R"("\ufffd\ufffd\ufffd")"},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", R"("\ufffd\ufffd\ufffd")"},
        {"\xF0\x9F\x98" "x", "\"\xEF\xBF\xBDx\"", R"("\ufffdx")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(WriteJson(Json(c.text)), c.plain);
        JsonWriteOptions ascii;
        // Beyond escaping non-ASCII characters, with a surrogate pair above U+FFFF, this mode also
        // escapes byte 0x7f, which the default writes as it is.
        ascii.asciiOnly = true;
        EXPECT_EQ(WriteJson(Json(c.text), ascii), c.ascii);
        // Whatever went in, what comes out reads back.
        EXPECT_TRUE(ParseJson(c.plain));
        EXPECT_TRUE(ParseJson(c.ascii));
    }
}

TEST(Json, WritesCompactIndentedAndSorted) {
    // The keys are deliberately out of alphabetical order at both levels, so that insertion order
    // and sorted order give different texts.
    const Json doc = Json::MakeObject({{"b", Json::MakeArray({1, 2.5, "x"})},
                                       {"a", Json::MakeObject({{"z", nullptr}, {"y", true}})},
                                       {"e", Json::MakeArray()},
                                       {"d", Json::MakeObject()}});
    EXPECT_EQ(WriteJson(doc), R"({"b":[1,2.5,"x"],"a":{"z":null,"y":true},"e":[],"d":{}})");
    JsonWriteOptions sorted;
    // Sorting reaches nested objects, so y comes before z inside a, but the elements of arrays
    // keep their places.
    sorted.sortKeys = true;
    EXPECT_EQ(WriteJson(doc, sorted), R"({"a":{"y":true,"z":null},"b":[1,2.5,"x"],"d":{},"e":[]})");
    // The key sorting set above stays on. Empty arrays and objects remain on one line even when
    // indenting.
    sorted.indent = 1;
    EXPECT_EQ(WriteJson(doc, sorted),
              "{\n \"a\": {\n  \"y\": true,\n  \"z\": null\n },\n \"b\": [\n  1,\n  2.5,\n  \"x\"\n ],\n"
              " \"d\": {},\n \"e\": []\n}");
    JsonWriteOptions two;
    two.indent = 2;
    // Indentation grows by two spaces a level, so the 1 inside two arrays stands four spaces in.
    EXPECT_EQ(WriteJson(Json::MakeArray({Json::MakeArray({1})}), two), "[\n  [\n    1\n  ]\n]");
}

TEST(Json, ObjectsKeepTheirOrderAndOneMemberAKey) {
    std::optional<Json> doc = ParseJson(R"({"zeta": 1, "alpha": {"k": [true, null]}, "mid": "m"})");
    ASSERT_TRUE(doc);
    std::vector<std::string> keys;
    for (const JsonMember& m : doc->Members()) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_TRUE((*doc)["alpha"]["k"][0].Bool());
    EXPECT_TRUE((*doc)["alpha"]["k"][1].IsNull());
    // as_const selects the const operator[], which answers null for a missing key. The next check
    // shows that the lookup added no member, unlike assignment through the non-const operator
    // further down.
    EXPECT_TRUE(std::as_const(*doc)["absent"].IsNull());
    EXPECT_FALSE(doc->Contains("absent"));

    (*doc)["zeta"] = "replaced";
    (*doc)["new"] = 3;
    EXPECT_TRUE(doc->Erase("mid"));
    // Erase reports whether it found the key, so the second call returns false and changes
    // nothing.
    EXPECT_FALSE(doc->Erase("mid"));
    // The replaced value keeps its first position, and the new key goes to the end.
    EXPECT_EQ(WriteJson(*doc), R"({"zeta":"replaced","alpha":{"k":[true,null]},"new":3})");
    // A member assigned over the object that holds it.
    Json outer = *doc;
    // The source lives inside the target, so the assignment must take the value out before it
    // releases the old members.
    outer = std::move(outer["alpha"]);
    EXPECT_EQ(WriteJson(outer), R"({"k":[true,null]})");

    // Equality ignores member order and compares numbers by value, so 1 equals 1.0 across kinds.
    EXPECT_EQ(*ParseJson(R"({"a": 1, "b": [2.0]})"), *ParseJson(R"({"b": [2], "a": 1.0})"));
    EXPECT_FALSE(*ParseJson(R"({"a": 1})") == *ParseJson(R"({"a": -1})"));
    // Both have the same 64-bit pattern, so comparing them through a cast to one integer type
    // would wrongly call them equal.
    EXPECT_FALSE(*ParseJson("18446744073709551615") == *ParseJson("-1"));
}

// Every shipped content file, and the golden traces (written by the simulator) byte for byte.
TEST(Json, ShippedFilesRoundTrip) {
    // The source tree's, not $WOBBLEGRID_CONTENT: some runs point that at damaged copies.
    const std::filesystem::path root(WG_SOURCE_CONTENT_DIR);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    const std::filesystem::path golden = root.parent_path() / "tests" / "scenario" / "golden";
    size_t goldens = 0;
    // Takes every entry without looking at its extension, so whatever is put directly in this
    // folder must parse as JSON.
    for (const auto& entry : std::filesystem::directory_iterator(golden)) {
        files.push_back(entry.path());
        ++goldens;
    }
    // Without these minimums, a walk that found no files would let the loop below pass unrun.
    ASSERT_GE(files.size(), 40u);
    ASSERT_GT(goldens, 0u);
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        const std::string text = ReadFile(path);
        JsonParseError error;
        const std::optional<Json> doc = ParseJson(text, &error);
        ASSERT_TRUE(doc) << error.Message();
        for (int indent : {-1, 1}) {
            JsonWriteOptions options;
            options.indent = indent;
            const std::string written = WriteJson(*doc, options);
            const std::optional<Json> again = ParseJson(written);
            ASSERT_TRUE(again);
            EXPECT_EQ(*again, *doc);
            // Equality overlooks member order and the difference between 1 and 1.0. Writing a
            // second time and comparing the texts catches a change in either.
            EXPECT_EQ(WriteJson(*again, options), written);
        }
        if (path.parent_path() == golden) {
            JsonWriteOptions trace;
            trace.indent = 1;
            trace.sortKeys = true;
            // WriteJson ends without a newline and the golden files end with one, so it is added
            // here. The text was read in binary, so a different line ending would fail too.
            EXPECT_EQ(WriteJson(*doc, trace) + "\n", text);
        }
    }
}

} // namespace
} // namespace wg
