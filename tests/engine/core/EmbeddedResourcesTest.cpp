/*
 * Checks the resource store built from the compiled-in file list against the source content
 * folder, in both directions. The first test walks the folder, reads each file it does not skip
 * through both stores, and strikes it off a set of embedded paths, so an entry left over has no
 * source. The second covers the failure side of the embedded store.
 */
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EmbeddedResources.h"

namespace wg {
namespace {

// The web build reads only the compiled-in copy: it must hold every shipped file, byte for byte.
TEST(EmbeddedResources, HoldsEveryContentFileExactlyAsTheFolder) {
    const std::filesystem::path root = WG_SOURCE_CONTENT_DIR;
    const FolderResourceStore folder(root);
    const EmbeddedResourceStore embedded(EmbeddedContentFiles());
    std::set<std::string> listed;
    for (const EmbeddedFile& file : EmbeddedContentFiles()) listed.insert(file.path);
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        // Forward slashes on every platform, so the prefix tests below and the erase from listed
        // match the embedded paths.
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        // Notes stay out, and the interface's pictures and font ship only as the packed atlases.
        if (ext == ".md" || ext == ".txt" || relative.starts_with("ui/") || relative.starts_with("fonts/")) continue;
        std::string fromFolder, fromEmbedded, error;
        ASSERT_TRUE(folder.ReadText(relative, fromFolder, error)) << error;
        ASSERT_TRUE(embedded.ReadText(relative, fromEmbedded, error)) << relative << ": " << error;
        EXPECT_EQ(fromEmbedded, fromFolder) << relative;
        EXPECT_EQ(embedded.View(relative), fromFolder) << relative;
        listed.erase(relative);
        ++compared;
    }
    // Guards against a walk that compared almost nothing and so passed without proof.
    EXPECT_GT(compared, 30);
    // The message is streamed only on failure, so begin() is not dereferenced on an empty set.
    EXPECT_TRUE(listed.empty()) << "embedded but not in content/: " << *listed.begin();
}

TEST(EmbeddedResources, RefusesMissingFilesAndPathsOutsideTheRoot) {
    const EmbeddedResourceStore embedded(EmbeddedContentFiles());
    // The sentinel shows that a refused read leaves the output alone.
    std::string out = "untouched", error;
    EXPECT_FALSE(embedded.ReadText("levels/999.json", out, error));
    EXPECT_EQ(error, "content/levels/999.json: file not found");
    EXPECT_FALSE(embedded.ReadText("../content/levels/001.json", out, error));
    EXPECT_NE(error.find("must be relative"), std::string::npos) << error;
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(embedded.ReadText("levels/./001.json", out, error)) << error;
    EXPECT_TRUE(embedded.View("/levels/001.json").empty());
}

} // namespace
} // namespace wg
