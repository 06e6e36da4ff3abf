#pragma once
// The engine's per-test world: captures the log, seeds every random stream, installs the headless
// audio and haptics recorders and makes a fresh World; on teardown destroys the world, checks that
// no process-wide state leaked (naming what did) and resets it all, so tests pass in any order.
// It needs nothing of the game: engine tests link the engine alone and read no game content. The
// game's tests add its start-up on top (tests/support/GameFixture.h).
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace wg::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs whole frames of the engine loop.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    World& world() { return *_world; }
    // Every behaviour gets its OnDisable and OnDestroy, releasing subscriptions; a fixture that
    // undoes more after the world goes calls this first.
    void DestroyWorld() { _world.reset(); }

    CaptureLogSink log;

private:
    std::unique_ptr<World> _world;
};

} // namespace wg::test
