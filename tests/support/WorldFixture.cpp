#include "tests/support/WorldFixture.h"

#include "engine/core/Random.h"
#include "engine/core/StaticState.h"

namespace wg::test {

void WorldTest::SetUp() {
    Log::SetSink(&log);
    Random::SeedAll(1);
}

void WorldTest::TearDown() {
    const std::string leaks = StaticState::CollectLeaks();
    EXPECT_EQ(leaks, "") << "process-wide state leaked by this test";
    StaticState::ResetAll();
    Log::SetSink(nullptr);
}

} // namespace wg::test
