#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/DelayedCall.h"
#include "engine/core/World.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class Host : public Behaviour {
    WG_COMPONENT(Host)
};

// Starts a delayed call from inside its own Update, as game code does.
class DelayFromUpdate : public Behaviour {
    WG_COMPONENT(DelayFromUpdate)
public:
    float delay = 0.0f;
    int64_t startedAt = -1;
    int64_t ranAt = -1;

protected:
    void Update() override {
        if (startedAt >= 0) return;
        startedAt = gameObject().GetWorld().Time().frameCount;
        DelayCall(*this, delay, [this] { ranAt = gameObject().GetWorld().Time().frameCount; });
    }
};

class RoutineTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        host = &world().CreateObject("host").AddComponent<Host>();
    }
    Host* host = nullptr;
};

// Frame (1-based, counting from the first StepFrame after the call) in which the call ran;
// 0 when it ran inside the call.
struct DelayCase {
    float delay;
    TimeClock clock;
    float timeScale;
    int expectedFrame; // -1: never within 120 frames
};

TEST_F(RoutineTest, DelayedCallTiming) {
    const float dt = 0.1f;
    const DelayCase cases[] = {
        {-0.01f, TimeClock::Scaled, 1.0f, 0}, // below zero: at once
        {0.0f, TimeClock::Scaled, 1.0f, 1},   // zero: next frame
        {0.25f, TimeClock::Scaled, 1.0f, 3},  // 0.25-0.1(now) -> 0.15 -> 0.05 -> -0.05 (frame 3 runs at its check)
        {0.25f, TimeClock::Scaled, 0.5f, 6},  // 0.25 - 5 x 0.05 reaches exactly 0, which is not below 0
        {0.25f, TimeClock::Scaled, 0.0f, -1}, // frozen
        {0.25f, TimeClock::Unscaled, 0.0f, 3},
    };
    // The current frame's duration counts towards the first check: run one frame first so the
    // clock has a duration, as it does in play.
    for (const auto& c : cases) {
        world().Time().timeScale = 1.0f;
        Step(1, dt);
        world().Time().timeScale = c.timeScale;
        Step(1, dt); // deltaTime now reflects the scale
        int ranAt = -2;
        int frame = 0;
        DelayCall(*host, c.delay, [&] { ranAt = frame; }, c.clock);
        for (frame = 1; frame <= 120 && ranAt == -2; ++frame) Step(1, dt);
        if (c.expectedFrame < 0) {
            EXPECT_EQ(ranAt, -2) << "delay " << c.delay;
            host->StopAllRoutines();
        } else {
            EXPECT_EQ(ranAt, c.expectedFrame) << "delay " << c.delay << " scale " << c.timeScale;
        }
    }
}

TEST_F(RoutineTest, DelayStartedInsideUpdateStepsOncePerFrameLikeAnyOther) {
    const struct {
        float delay;
        int64_t framesLater;
    } cases[] = {{0.0f, 1}, {0.05f, 3}, {-1.0f, 0}};
    for (const auto& c : cases) {
        auto& d = world().CreateObject("d").AddComponent<DelayFromUpdate>();
        d.delay = c.delay;
        Step(10, 0.02f);
        EXPECT_EQ(d.ranAt - d.startedAt, c.framesLater) << "delay " << c.delay;
    }
}

Routine Counter(int* ticks, int limit) {
    for (int i = 0; i < limit; ++i) {
        ++*ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    int ticks = 0;
    host->StartRoutine(Counter(&ticks, 3));
    EXPECT_EQ(ticks, 1);
    Step();
    EXPECT_EQ(ticks, 2);
    Step(5);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(world().Routines().Count(), 0u);
}

Routine StopEverything(Host* h, std::vector<std::string>* log) {
    log->push_back("stopper step 1");
    co_await NextFrame{};
    log->push_back("stopper step 2 before stop");
    h->StopAllRoutines();
    log->push_back("stopper step 2 after stop"); // the running step finishes
    co_await NextFrame{};
    log->push_back("stopper step 3"); // never
}

Routine Later(std::vector<std::string>* log) {
    co_await NextFrame{};
    co_await NextFrame{};
    log->push_back("later"); // never: cancelled by the stopper
}

TEST_F(RoutineTest, StopAllFromInsideOneFinishesOnlyTheRunningStep) {
    std::vector<std::string> trace;
    Host& other = world().CreateObject("other").AddComponent<Host>();
    int otherTicks = 0;
    host->StartRoutine(StopEverything(host, &trace));
    host->StartRoutine(Later(&trace));
    other.StartRoutine(Counter(&otherTicks, 10));
    Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"stopper step 1", "stopper step 2 before stop",
                                             "stopper step 2 after stop"}));
    EXPECT_EQ(world().Routines().CountOwnedBy(host), 0u);
    EXPECT_EQ(otherTicks, 5); // another owner's routine goes on
    EXPECT_EQ(world().Routines().CountOwnedBy(&other), 1u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDelayedCalls) {
    bool ran = false;
    DelayCall(*host, 0.0f, [&] { ran = true; });
    host->gameObject().SetActive(false);
    Step(3);
    EXPECT_FALSE(ran);
    host->gameObject().SetActive(true);
    Step(3);
    EXPECT_FALSE(ran); // not restarted
}

TEST_F(RoutineTest, SteadyDelayedCallsDoNotAllocateAfterWarmUp) {
    int runs = 0;
    auto again = [&] { ++runs; };
    for (int i = 0; i < 3; ++i) {
        DelayCall(*host, 0.0f, again);
        Step();
    }
    test::AllocationScope scope;
    for (int i = 0; i < 50; ++i) {
        DelayCall(*host, 0.0f, again);
        Step();
    }
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(runs, 53);
}

} // namespace
} // namespace wg
