#pragma once
// The per-test world: captures the log, seeds every random stream, and on teardown checks that no
// process-wide state leaked (naming what did) and resets it all, so tests pass in any order.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace wg::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CaptureLogSink log;
};

} // namespace wg::test
