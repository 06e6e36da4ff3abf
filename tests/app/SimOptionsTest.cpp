/*
 * Checks how the simulator's command line becomes moves and options, and how bad input is
 * reported. Single move tokens go through ParseMove and whole argument lists through ParseOptions,
 * both of which return a bool and fill either the result or an error text. The tables pair each
 * bad input with the text its error must contain, and the good inputs are checked field by field.
 */
#include <gtest/gtest.h>

#include "game/sim/SimOptions.h"

namespace wg::sim {
namespace {

TEST(SimOptions, MoveTokens) {
    // In the rows with ok false the last three values are only fillers and are not compared. An
    // accepted token is an upper-case axis letter, an index and a signed count: "R2-3" gives row 2
    // and -3 blocks.
    const struct {
        const char* token;
        bool ok;
        Move::Axis axis;
        int index;
        int blocks;
    } cases[] = {
        {"R0+1", true, Move::Axis::Row, 0, 1},     {"R2-3", true, Move::Axis::Row, 2, -3},
        {"C1+2", true, Move::Axis::Column, 1, 2},  {"C10-1", true, Move::Axis::Column, 10, -1},
        {"R0+0", false, Move::Axis::Row, 0, 0},    {"X0+1", false, Move::Axis::Row, 0, 0},
        {"R+1", false, Move::Axis::Row, 0, 0},     {"R0*1", false, Move::Axis::Row, 0, 0},
        {"R-1+1", false, Move::Axis::Row, 0, 0},   {"R0+1x", false, Move::Axis::Row, 0, 0},
        {"r0+1", false, Move::Axis::Row, 0, 0},    {"R99999999999+1", false, Move::Axis::Row, 0, 0},
    };
    for (const auto& c : cases) {
        Move m;
        std::string error;
        EXPECT_EQ(ParseMove(c.token, m, error), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(m.axis, c.axis) << c.token;
            EXPECT_EQ(m.index, c.index) << c.token;
            EXPECT_EQ(m.blocks, c.blocks) << c.token;
        } else {
            // The error has to quote the whole token, so the user can find it in a long list of
            // moves.
            EXPECT_NE(error.find(c.token), std::string::npos) << error;
        }
    }
}

TEST(SimOptions, BadCommandLinesNameTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* mention;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-4"}, "--seed needs a whole number"},
        {{"--level-number", "0"}, "--level-number needs a whole number from 1"},
        {{"--level-number", "two"}, "\"two\""},
        {{"--frame-time", "0"}, "--frame-time needs seconds from 0.001 to 0.1, not \"0\""},
        {{"--frame-time", "0.0009"}, "not \"0.0009\""},
        {{"--frame-time", "1e-30"}, "not \"1e-30\""},
        {{"--frame-time", "0.11"}, "not \"0.11\""},
        {{"--frame-time", "nan"}, "not \"nan\""},
        {{"--frame-time", "inf"}, "not \"inf\""},
        {{"--moves", "R0+1 Q"}, "bad move \"Q\""},
        {{"--check", "a.json", "--moves", "R0+1"}, "--check takes only a level file"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so nothing left by an earlier parse can affect the next one.
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, o, error));
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    Options o;
    std::string error;
    // The two spaces between the moves must not produce an empty third move, hence the size of 2
    // below.
    ASSERT_TRUE(ParseOptions({"--level", "x.json", "--seed", "7", "--moves", "R0+1  C1-2", "--prefs", "p.json"}, o,
                             error))
        << error;
    EXPECT_EQ(*o.levelFile, "x.json");
    EXPECT_EQ(o.seed, 7u);
    ASSERT_EQ(o.moves.size(), 2u);
    EXPECT_EQ(o.moves[1].token, "C1-2");
    EXPECT_EQ(*o.prefsFile, "p.json");
    // Both ends of the frame time range are accepted, while 0.0009 and 0.11 in the table above are
    // refused.
    for (const char* edge : {"0.001", "0.1"}) {
        EXPECT_TRUE(ParseOptions({"--frame-time", edge}, o, error)) << error;
        EXPECT_EQ(o.frameTime, std::stof(edge));
    }
}

} // namespace
} // namespace wg::sim
