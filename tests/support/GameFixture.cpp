/*
 * Adds the game's start-up to the engine fixture and undoes it in order: the world goes first,
 * then the auto-loaded objects, then the engine's leak check runs.
 */
#include "tests/support/GameFixture.h"

#include "game/framework/Startup.h"
#include "game/scene/MainScene.h"

namespace wg::test {

void GameWorldTest::SetUp() {
    WorldTest::SetUp();
    if (RunsStartup()) {
        const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
        ASSERT_TRUE(started.ok) << "start-up failed: " << started.error;
    }
}

void GameWorldTest::TearDown() {
    DestroyWorld();
    AutoLoader::UnloadAutoLoadableObjects();
    WorldTest::TearDown();
}

} // namespace wg::test
