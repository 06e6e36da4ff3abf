/*
 * Installs the process-wide services an engine test needs, clears them afterwards and steps the
 * test's world by whole frames.
 */
#include "tests/support/WorldFixture.h"

#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/headless/HeadlessAudioBackend.h"
#include "engine/headless/HeadlessHapticsBackend.h"

namespace wg::test {

void WorldTest::SetUp() {
    Log::SetSink(&log);
    Random::SeedAll(1);
    AudioBackend::SetCurrent(&HeadlessAudioBackend::Shared());
    HapticsBackend::SetCurrent(&HeadlessHapticsBackend::Shared());
    _world = std::make_unique<World>();
}

void WorldTest::TearDown() {
    DestroyWorld();
    const std::string leaks = StaticState::CollectLeaks();
    // An EXPECT, not an ASSERT, so that the reset below still runs after a leak.
    EXPECT_EQ(leaks, "") << "process-wide state leaked by this test";
    StaticState::ResetAll();
    Log::SetSink(nullptr);
}

void WorldTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) _world->StepFrame(dt);
}

void WorldTest::StepSeconds(float seconds, float dt) {
    // The small subtraction absorbs float error: half a second at 1/60 is 30 frames, and a
    // quotient just above 30 must not round up to 31.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    Step(frames, dt);
}

} // namespace wg::test
