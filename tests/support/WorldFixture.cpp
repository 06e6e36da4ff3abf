#include "tests/support/WorldFixture.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "game/framework/Startup.h"

namespace wg::test {

void WorldTest::SetUp() {
    Log::SetSink(&log);
    Random::SeedAll(1);
    _world = std::make_unique<World>();
    if (RunsStartup()) {
        const StartupResult started = AutoLoader::LoadAutoLoadableObjects(*_world);
        ASSERT_TRUE(started.ok) << "start-up failed: " << started.error;
    }
}

void WorldTest::TearDown() {
    _world.reset(); // every behaviour gets its OnDisable and OnDestroy, releasing subscriptions
    AutoLoader::UnloadAutoLoadableObjects();
    const std::string leaks = StaticState::CollectLeaks();
    EXPECT_EQ(leaks, "") << "process-wide state leaked by this test";
    StaticState::ResetAll();
    Log::SetSink(nullptr);
}

void WorldTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) _world->StepFrame(dt);
}

void WorldTest::StepSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Step(frames, dt);
}

} // namespace wg::test
