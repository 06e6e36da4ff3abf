/*
 * Checks which folder the saves go to for a given environment. The game's own variable is taken as
 * it stands; otherwise the folder is wobblegrid under XDG_DATA_HOME, or under .local/share in HOME
 * when the XDG path is relative.
 */
#include <map>

#include <gtest/gtest.h>

#include "engine/prefs/DataDir.h"

namespace wg {
namespace {

struct DataDirCase {
    std::map<std::string, std::string> env;
    std::string expected;
};

class DataDirTest : public ::testing::TestWithParam<DataDirCase> {};

TEST_P(DataDirTest, ResolvesFromTheEnvironment) {
    const auto& env = GetParam().env;
    // Answers from the case's map and not from the process environment, so the machine running the
    // test has no influence. A name missing from the map reads as an unset variable.
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(ResolveDataDirFrom(lookup), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirTest,
    ::testing::Values(
        DataDirCase{{{"WOBBLEGRID_DATA_DIR", "/d"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d"},
        DataDirCase{{{"WOBBLEGRID_DATA_DIR", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/wobblegrid"},
        DataDirCase{{{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/share/wobblegrid"},
        DataDirCase{{{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/wobblegrid"},
        // Taken as paths only: nothing is expanded.
        DataDirCase{{{"WOBBLEGRID_DATA_DIR", "~/a b/$HOME/`id`"}}, "~/a b/$HOME/`id`"},
        DataDirCase{{{"XDG_DATA_HOME", "/x/$USER"}, {"HOME", "/h"}}, "/x/$USER/wobblegrid"}));

} // namespace
} // namespace wg
