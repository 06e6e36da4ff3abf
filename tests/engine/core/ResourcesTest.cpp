#include <filesystem>
#include <fstream>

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
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
}

class ResourcesTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("wg-resources-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "levels");
        std::ofstream(root / "levels" / "good.json") << "{ \"a\": 1 }";
        std::ofstream(root / "levels" / "bad.json") << "{\n  \"a\": 1,\n  oops\n}";
        store = std::make_unique<FolderResourceStore>(root);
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
    EXPECT_NE(error.find("bad.json: not valid JSON (line 3)"), std::string::npos) << error;

    EXPECT_FALSE(Resources::ReadJson("../outside.json", error));
    EXPECT_NE(error.find("stay inside"), std::string::npos) << error;
}

} // namespace
} // namespace wg
