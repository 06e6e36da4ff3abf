#pragma once
// The game's per-test world: the engine's (tests/support/WorldFixture.h), with the game's start-up
// step run in it (the main scene's settings, read from $WOBBLEGRID_CONTENT, which CTest points at
// content/); on teardown the start-up is undone before the engine fixture checks for leaks.
#include "tests/support/WorldFixture.h"

namespace wg::test {

class GameWorldTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Tests of the start-up step itself return false and run it their own way.
    virtual bool RunsStartup() const { return true; }
};

} // namespace wg::test
