#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

TEST(Resources, PathsFromContentStayInsideTheRoot) {
    const struct {
        const char* path;
        bool safe;
    } cases[] = {
        {"levels/001.json", true}, {"settings/GameSettings.json", true}, {"a/./b.json", true},
        {"", false},               {"/etc/passwd", false},               {"../secret.json", false},
        {"levels/../../x", false}, {"levels/..", false},
        {"..", false},             {"a//b.json", true},                  {"..levels/x..json", true},
        {"levels/...", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
}

class ResourcesTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id keeps test processes running at the same time from sharing, and deleting,
        // one another's folder.
        root = std::filesystem::temp_directory_path() / ("wg-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "levels");
        std::ofstream(root / "levels" / "good.json") << "{ \"a\": 1 }";
        std::ofstream(root / "levels" / "bad.json") << "{\n  \"a\": 1,\n  oops\n}";
        store = std::make_unique<FolderResourceStore>(root);
        // Resources gets a raw pointer while the fixture keeps ownership, so TearDown has to clear
        // it before the store goes away with the fixture.
        Resources::SetStore(store.get());
    }
    void TearDown() override {
        Resources::SetStore(nullptr);
        std::filesystem::remove_all(root);
        WorldTest::TearDown();
    }
    std::filesystem::path root;
    std::unique_ptr<FolderResourceStore> store;
};

TEST_F(ResourcesTest, ReadJsonNamesTheFileAndTheReason) {
    std::string error;
    auto good = Resources::ReadJson("levels/good.json", error);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["a"], 1);

    EXPECT_FALSE(Resources::ReadJson("levels/missing.json", error));
    EXPECT_NE(error.find("missing.json: file not found"), std::string::npos) << error;

    EXPECT_FALSE(Resources::ReadJson("levels/bad.json", error));
    // The position counts from one: "oops" is on the third line after two spaces, hence column 3.
    EXPECT_NE(error.find("bad.json: not valid JSON (line 3, column 3: unexpected 'o'; expected a key in double quotes)"), std::string::npos) << error;

    EXPECT_FALSE(Resources::ReadJson("../outside.json", error));
    EXPECT_NE(error.find("stay inside"), std::string::npos) << error;
}

TEST_F(ResourcesTest, OnlyRegularFilesWithinTheLimitAreRead) {
    std::filesystem::create_directory(root / "levels" / "folder.json");
    ASSERT_EQ(::mkfifo((root / "levels" / "pipe.json").c_str(), 0644), 0);
    // The link itself sits inside the root, so the expected reason shows that the type check looks
    // at the link's target.
    std::filesystem::create_symlink("/dev/zero", root / "levels" / "zero.json");
    // The two sizes straddle the limit: exactly 1048576 bytes is still read, one more is refused.
    // Blanks will do as content because ReadText does not parse.
    std::ofstream(root / "levels" / "limit.json") << std::string(kMaxContentFileBytes, ' ');
    std::ofstream(root / "levels" / "over.json") << std::string(kMaxContentFileBytes + 1, ' ');
    const struct {
        const char* file;
        const char* reason; // nullptr: read
    } cases[] = {
        {"levels/limit.json", nullptr},
        {"levels/over.json", ": is 1048577 bytes, too large; the limit for content files is 1048576 bytes"},
        {"levels/folder.json", ": is a directory, not a file"},
        // Neither may block the open or feed an endless read.
        {"levels/pipe.json", ": is a device, pipe or socket, not a file"},
        {"levels/zero.json", ": is a device, pipe or socket, not a file"},
        {"levels/missing.json", ": file not found"},
    };
    for (const auto& c : cases) {
        std::string text, error;
        const bool read = Resources::ReadText(c.file, text, error);
        EXPECT_EQ(read, c.reason == nullptr) << c.file << ": " << error;
        // The whole message is compared, so it must begin with the full path under the root and
        // not the relative name that was asked for.
        if (c.reason) EXPECT_EQ(error, (root / c.file).string() + c.reason);
        else EXPECT_EQ(text.size(), kMaxContentFileBytes);
    }
    const auto zero = std::filesystem::path("/dev/zero");
    std::string text, error;
    // An absolute path is no obstacle here, so the device is refused for its type alone.
    EXPECT_FALSE(ReadContentFile(zero, text, error));
    EXPECT_EQ(error, "/dev/zero: is a device, pipe or socket, not a file");
}

} // namespace
} // namespace wg
