#pragma once
// The per-test world: captures the log, seeds every random stream, makes a fresh World and runs the
// game's start-up step in it (content from $WOBBLEGRID_CONTENT, which CTest points at content/);
// on teardown destroys the world, undoes the start-up, checks that no process-wide state leaked
// (naming what did) and resets it all, so tests pass in any order.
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

    // Tests of the start-up step itself return false and run it their own way.
    virtual bool RunsStartup() const { return true; }

    CaptureLogSink log;

private:
    std::unique_ptr<World> _world;
};

} // namespace wg::test
