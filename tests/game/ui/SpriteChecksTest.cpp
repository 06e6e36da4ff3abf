/*
 * Checks that sprite names used by the game settings and by images in the world exist in the
 * packed atlas, and that a failure says where the bad name is. The fixture loads the atlas and the
 * settings; one test passes them unchanged, and the others each introduce a single unknown name
 * and search the error text for its location and value.
 */
#include "game/ui/SpriteChecks.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/PngImageSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class SpriteChecksTest : public test::WorldTest {
protected:
    void SetUp() override {
        test::WorldTest::SetUp();
        std::string error;
        const FolderResourceStore packed(WG_PACKED_CONTENT_DIR);
        // A failed load ends SetUp here, and gtest then skips the test body.
        ASSERT_TRUE(atlas.Load(packed, "ui/atlas.json", ui::PngImageSource(packed), error)) << error;
        // A copy, so a test can change an icon without altering the shared settings asset.
        settings = *SettingsAssetManager::GetSettingsAsset<GameSettings>();
    }
    ui::SpriteAtlas atlas;
    GameSettings settings;
};

TEST_F(SpriteChecksTest, ShippedIconsAreInTheAtlas) {
    std::string error;
    EXPECT_TRUE(CheckSpriteNames(world(), settings, atlas, error)) << error;
}

TEST_F(SpriteChecksTest, AMissingGoalIconNamesItsField) {
    // Index 2 must exist in the loaded settings; the same index is expected back in the error's
    // field path.
    settings.colorSettings.colorMaterials[2].icon = "goal.pink";
    std::string error;
    EXPECT_FALSE(CheckSpriteNames(world(), settings, atlas, error));
    EXPECT_NE(error.find("GameSettings.json"), std::string::npos) << error;
    EXPECT_NE(error.find("colorSettings.colorMaterials[2].icon"), std::string::npos) << error;
    EXPECT_NE(error.find("goal.pink"), std::string::npos) << error;
}

TEST_F(SpriteChecksTest, AnImageWithAnUnknownSpriteIsNamedByItsPath) {
    GameObject& parent = world().CreateObject("WinScreen");
    GameObject& child = world().CreateObject("Badge", &parent.transform());
    child.AddComponent<ui::RectTransform>();
    child.AddComponent<ui::Image>().spriteName = "badge_gold";
    parent.SetActive(false); // hidden screens are checked too
    std::string error;
    EXPECT_FALSE(CheckSpriteNames(world(), settings, atlas, error));
    // The path joins parent and child object names with a slash.
    EXPECT_NE(error.find("WinScreen/Badge"), std::string::npos) << error;
    EXPECT_NE(error.find("badge_gold"), std::string::npos) << error;
}

} // namespace
} // namespace wg
