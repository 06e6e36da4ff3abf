/*
 * Checks how sequences place tweens, intervals, callbacks and nested sequences on one timeline and
 * play them back. The table-driven half builds a sequence on a TweenRig, steps it by a fixed dt
 * and compares the rig's x and y after each step. The hand-written half logs callback names as
 * events, so a single string comparison pins both what fired and in which order. Throughout, a
 * player's first step plays elapsed time 0 whatever dt it is given, which is why many tests begin
 * with Step(0.0f). The last group kills, completes or creates sequences from inside callbacks,
 * while the engine is in the middle of a step.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenTestSupport.h"

namespace wg::tween {
namespace {

using test::TweenRig;
using test::TweenTest;

// ---- positions at sample times -------------------------------------------------------------

struct SampleCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters that googletest accepts there.
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and must reach all
    // state through rig.
    void (*build)(TweenRig& rig);
    float dt;
    // (x, y) after each step; the first step plays elapsed time 0. The sequence must be gone
    // after the last row.
    std::vector<glm::vec2> expected;
};

// googletest constructs a new fixture for each table row, so one row's sequences and x/y values
// cannot leak into the next.
class SequenceSamples : public test::WorldTest, public ::testing::WithParamInterface<SampleCase> {
protected:
    TweenRig rig;
};

TEST_P(SequenceSamples, PositionsAtSampleTimes) {
    const SampleCase& c = GetParam();
    c.build(rig);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        // Checked before each step, this fails if the sequence ends early. Together with the zero
        // counts after the loop, it pins completion to exactly the last row, so a missing or
        // surplus row also fails.
        EXPECT_GT(rig.engine.SequenceCount(), 0u) << "still playing before step " << i;
        rig.Step(c.dt);
        EXPECT_NEAR(rig.x, c.expected[i].x, 1e-5f) << "x after step " << i;
        EXPECT_NEAR(rig.y, c.expected[i].y, 1e-5f) << "y after step " << i;
    }
    EXPECT_EQ(rig.engine.SequenceCount(), 0u) << "completed sequences are killed";
    EXPECT_EQ(rig.engine.TweenCount(), 0u) << "with their tweens";
}

// Row i holds the state at time i * dt, because step 0 adds no time. In the first case two 1 s
// tweens make 2 s, so there are five rows; at row 3 (1.5 s) the second tween is halfway from 1 to
// 3 and x is 2.
const SampleCase kSampleCases[] = {
    {"AppendedTweensChain",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).Append(r.X(3, 1)); },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {"IntervalHoldsTheValue",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).AppendInterval(1).Append(r.X(0, 1)); },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 0}, {0.5f, 0}, {0, 0}}},
    {"JoinStartsWithTheLastAdded",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).Append(r.X(2, 1)).Join(r.Y(1, 2)); },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0.25f}, {2, 0.5f}, {2, 0.75f}, {2, 1}}},
    {"InsertPlacesAtItsTime",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 2)).Insert(0.5f, r.Y(1, 1)); },
     0.5f,
     {{0, 0}, {0.25f, 0}, {0.5f, 0.5f}, {0.75f, 1}, {1, 1}}},
    {"PrependIntervalDelaysEverything",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).PrependInterval(1); },
     0.5f,
     {{0, 0}, {0, 0}, {0, 0}, {0.5f, 0}, {1, 0}}},
    {"StartValueIsTakenWhenReached",
     [](TweenRig& r) {
         // The second tween must read its start only when the playhead gets there. The callback at
         // 1 s sets x to 5, so at 1.5 s the value is 5 + (6 - 5) * 0.5 = 5.5; a start captured at
         // build time would give a different path.
         r.engine.CreateSequence().Append(r.X(1, 1)).AppendCallback([&r] { r.x = 5; }).Append(r.X(6, 1));
     },
     0.5f,
     {{0, 0}, {0.5f, 0}, {5, 0}, {5.5f, 0}, {6, 0}}},
    {"EasedMember",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1).SetEase(Ease::InQuad)); },
     0.5f,
     {{0, 0}, {0.25f, 0}, {1, 0}}},
    {"RestartLoops",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).SetLoops(2); },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0}, {1, 0}}},
    {"YoyoLoops",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).SetLoops(3, LoopType::Yoyo); },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0.5f, 0}, {1, 0}}},
    {"RestartRewindsLaterMembers",
     [](TweenRig& r) { r.engine.CreateSequence().Append(r.X(1, 1)).Append(r.Y(1, 1)).SetLoops(2); },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}}},
    {"YoyoPlaysNestedSequencesBackwards",
     [](TweenRig& r) {
         // One pass of the inner sequence lasts 2 s, so the outer backward loop covers 2 s to 4 s.
         // At 2.5 s the inner one stands at 1.5 s, giving (1, 0.5): y has to unwind before x does.
         auto inner = r.engine.CreateSequence().Append(r.X(1, 1)).Append(r.Y(1, 1));
         r.engine.CreateSequence().Append(inner).SetLoops(2, LoopType::Yoyo);
     },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {1, 0.5f}, {1, 0}, {0.5f, 0}, {0, 0}}},
    {"LoopingMemberKeepsItsPlace",
     [](TweenRig& r) {
         // The member's own loops count towards the room it takes: 2 loops of 1 s push the y tween
         // to 2 s. By then the yoyo has brought x back to 0.
         r.engine.CreateSequence().Append(r.X(1, 1).SetLoops(2, LoopType::Yoyo)).Append(r.Y(1, 1));
     },
     0.5f,
     {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0.5f}, {0, 1}}},
    {"NestedDelayAndCallbackSequences",
     [](TweenRig& r) {
         // The callback-only sequence has no length, so it fires at 1 s and the x tween starts at
         // that same moment. Row 2 therefore shows y at 9 with x still 0.
         auto delay = r.engine.CreateSequence().AppendInterval(1);
         auto call = r.engine.CreateSequence().AppendCallback([&r] { r.y = 9; });
         r.engine.CreateSequence().Append(delay).Append(call).Append(r.X(1, 1));
     },
     0.5f,
     {{0, 0}, {0, 0}, {0, 9}, {0.5f, 9}, {1, 9}}},
};

// Names each instance after its row instead of its index, so inserting a row does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Sequence, SequenceSamples, ::testing::ValuesIn(kSampleCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- callbacks and completion --------------------------------------------------------------

TEST_F(TweenTest, OneBigStepPlaysEverythingInTimeOrderAtItsOwnMoment) {
    std::vector<float> seen;
    // Stores the name and also the value of x at the moment of firing, which shows whether the
    // tweens had been brought to the callback's own time before it ran.
    auto record = [this, &seen](const char* name) {
        return Callback([this, &seen, name] {
            rig.events.emplace_back(name);
            seen.push_back(rig.x);
        });
    };
    // The timeline is start at 0, middle at 0.5, end at 1 and last at 2. "middle" is added after
    // "end" but must fire before it, so time decides and not the order of the calls.
    rig.engine.CreateSequence()
        .AppendCallback(record("start"))
        .Append(rig.X(1, 1))
        .AppendCallback(record("end"))
        .InsertCallback(0.5f, record("middle"))
        .AppendInterval(1)
        .AppendCallback(record("last"))
        .OnComplete(rig.Mark("complete"))
        .OnKill(rig.Mark("kill"));
    EXPECT_EQ(rig.Events(), "");
    rig.Step(0.3f);
    EXPECT_EQ(rig.Events(), "start") << "callbacks at time 0 fire on the first step";
    // A single step crosses the whole remaining timeline. The callbacks must still see x as 0.5, 1
    // and 1 instead of the final value each time, and the overshoot past 2 s is dropped.
    rig.Step(100.0f);
    EXPECT_EQ(rig.Events(), "start middle end last complete kill");
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(rig.x, 1.0f);
}

// A step longer than the whole sequence must not swallow loops: 10 s over three 1 s loops still
// has to fire each loop's callbacks, with OnComplete once at the very end.
TEST_F(TweenTest, LoopsReplayCallbacksEvenWithinOneStep) {
    rig.engine.CreateSequence()
        .AppendCallback(rig.Mark("s"))
        .AppendInterval(1)
        .AppendCallback(rig.Mark("e"))
        .SetLoops(3)
        .OnComplete(rig.Mark("done"));
    rig.Step(0.0f);
    rig.Step(10.0f);
    EXPECT_EQ(rig.Events(), "s e s e s e done");

    rig.events.clear();
    // The forward loop fires s and e. The backward loop starts at 1 s, where e has just fired and
    // is not repeated, and runs down to 0, where s fires again.
    rig.engine.CreateSequence()
        .AppendCallback(rig.Mark("s"))
        .AppendInterval(1)
        .AppendCallback(rig.Mark("e"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(rig.Mark("done"));
    rig.Step(0.0f);
    rig.Step(10.0f);
    EXPECT_EQ(rig.Events(), "s e s done") << "a backward loop meets the time-0 callback at its end";

    // Delay and callback as nested sequences, the way registries build them.
    rig.events.clear();
    // The callback sits at 0.5 s, the end of each loop, so the zero step fires nothing and the
    // three loops give three f events.
    auto delay = rig.engine.CreateSequence().AppendInterval(0.5f);
    auto finish = rig.engine.CreateSequence().AppendCallback(rig.Mark("f"));
    rig.engine.CreateSequence().Append(delay).Append(finish).SetLoops(3).OnComplete(rig.Mark("done"));
    rig.Step(0.0f);
    EXPECT_EQ(rig.Events(), "");
    rig.Step(10.0f);
    EXPECT_EQ(rig.Events(), "f f f done");
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    int loops = 0;
    auto seq = rig.engine.CreateSequence().Append(rig.X(1, 0.5f)).AppendCallback([&loops] { ++loops; }).SetLoops(-1);
    rig.Step(0.0f);
    // 100 steps of 0.25 s make 25 s, which is 50 loops of 0.5 s. Both numbers are exact in binary
    // floating point, so the last loop end is reached without rounding error.
    for (int i = 0; i < 100; ++i) rig.Step(0.25f);
    EXPECT_EQ(loops, 50);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(seq.CompletedLoops(), 50);
    EXPECT_TRUE(std::isinf(seq.FullDuration()));
}

TEST_F(TweenTest, KillWithoutCompletionLeavesEverythingWhereItIs) {
    auto member = rig.X(1, 1).OnKill(rig.Mark("member killed"));
    auto seq = rig.engine.CreateSequence()
                   .Append(member)
                   .AppendCallback(rig.Mark("end"))
                   .OnComplete(rig.Mark("complete"))
                   .OnKill(rig.Mark("kill"));
    rig.Step(0.0f);
    rig.Step(0.5f);
    // A plain Kill stops at 0.5 s: neither "end" nor "complete" may fire and x keeps its halfway
    // value. The member dies with its sequence, and its OnKill runs before the sequence's own.
    seq.Kill();
    EXPECT_FLOAT_EQ(rig.x, 0.5f);
    EXPECT_EQ(rig.Events(), "member killed kill");
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(member.IsActive());
    rig.Step(1.0f);
    EXPECT_FLOAT_EQ(rig.x, 0.5f);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndFiringOnTheWay) {
    auto seq = rig.engine.CreateSequence()
                   .Append(rig.X(1, 1))
                   .AppendCallback(rig.Mark("end"))
                   .Append(rig.Y(2, 1))
                   .OnComplete(rig.Mark("complete"))
                   .OnKill(rig.Mark("kill"));
    rig.Step(0.0f);
    rig.Step(0.5f);
    // Jumping from 0.5 s to the end plays what lies between: x finishes at 1, "end" fires, y runs
    // to 2, then come complete and kill.
    seq.Kill(KillMode::JumpToEnd);
    EXPECT_EQ(rig.x, 1.0f);
    EXPECT_EQ(rig.y, 2.0f);
    EXPECT_EQ(rig.Events(), "end complete kill");

    // Never stepped: still plays its time-0 entries on the way; endless loops end their loop.
    rig.events.clear();
    rig.x = 0;
    // An endless sequence has no final end to jump to, so Complete stops at the end of the loop it
    // is in, here with x at 3.
    auto fresh = rig.engine.CreateSequence().AppendCallback(rig.Mark("zero")).Append(rig.X(3, 1)).SetLoops(-1);
    fresh.Complete();
    EXPECT_EQ(rig.x, 3.0f);
    EXPECT_EQ(rig.Events(), "zero");
    EXPECT_FALSE(fresh.IsActive());
}

// ---- re-entry ------------------------------------------------------------------------------

TEST_F(TweenTest, CallbackKillingItsOwnSequenceSkipsNoOtherStep) {
    // Declared before it is assigned so that the callback can capture it by reference and find the
    // finished handle when it fires.
    SequenceHandle self;
    auto before = rig.engine.CreateSequence().Append(rig.Y(1, 1));
    self = rig.engine.CreateSequence().AppendInterval(0.25f).AppendCallback([&self] { self.Kill(); }).Append(rig.X(1, 1));
    float z = 0.0f;
    auto after = rig.engine.CreateSequence().Append(
        rig.engine.To(ObjectRef{}, [&z] { return z; }, [&z](float v) { z = v; }, 1.0f, 1.0f));
    rig.Step(0.0f);
    // The victim reaches 0.25 s on the first of these steps and kills itself while the engine is
    // stepping. Its neighbours, created just before and just after it, must both still get two
    // full steps and stand at 0.5.
    for (int i = 0; i < 2; ++i) rig.Step(0.25f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(rig.x, 0.0f) << "nothing of the killed sequence ran after the kill";
    EXPECT_FLOAT_EQ(rig.y, 0.5f);
    EXPECT_FLOAT_EQ(z, 0.5f);
    EXPECT_TRUE(before.IsActive());
    EXPECT_TRUE(after.IsActive());
}

TEST_F(TweenTest, CallbackKillingOthersAndCompletingItself) {
    SequenceHandle self;
    SequenceHandle earlier = rig.engine.CreateSequence().Append(rig.Y(1, 10)).OnKill(rig.Mark("earlier killed"));
    // Created empty and filled further down, so that it lies between earlier and later in creation
    // order while its callback can refer to both.
    self = rig.engine.CreateSequence();
    SequenceHandle later = rig.engine.CreateSequence().AppendInterval(5).AppendCallback(rig.Mark("later end"));
    // Completing another sequence takes effect at once, so "later end" comes next. Completing
    // itself from inside its own callback waits until the callback returns, so "after complete
    // call" precedes "self end".
    self.AppendCallback([&] {
            earlier.Kill();
            later.Complete();
            self.Complete();
            rig.events.emplace_back("after complete call");
        })
        .Append(rig.X(1, 1))
        .AppendCallback(rig.Mark("self end"))
        .OnKill(rig.Mark("self killed"));
    rig.Step(0.0f);
    EXPECT_EQ(rig.Events(), "earlier killed later end after complete call self end self killed");
    EXPECT_EQ(rig.x, 1.0f);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweenTest, SequenceStartedFromACallbackFirstStepsAtTheNextStep) {
    SequenceHandle spawned;
    rig.engine.CreateSequence().AppendInterval(0.5f).AppendCallback([&] {
        spawned = rig.engine.CreateSequence().AppendCallback(rig.Mark("spawned zero")).Append(rig.X(1, 1));
        rig.events.emplace_back("spawn");
    });
    rig.Step(0.0f);
    // The callback at 0.5 s creates the sequence during this step. Its time-0 callback must not
    // fire until the next step, so only "spawn" is logged here.
    rig.Step(0.5f);
    EXPECT_EQ(rig.Events(), "spawn");
    EXPECT_EQ(spawned.Elapsed(), 0.0f);
    rig.Step(0.5f);
    EXPECT_EQ(rig.Events(), "spawn spawned zero");
    EXPECT_EQ(rig.x, 0.0f) << "its first step plays elapsed 0, not the step's dt";
    rig.Step(0.5f);
    EXPECT_FLOAT_EQ(rig.x, 0.5f);
}

TEST_F(TweenTest, CallbackKillingEverything) {
    rig.engine.CreateSequence().Append(rig.Y(1, 1)).OnKill(rig.Mark("a killed"));
    // Fires at time 0, when the first sequence has already been stepped and the third has not.
    // Both must die with their OnKill run once, and the x tween behind this callback must never
    // start.
    rig.engine.CreateSequence().AppendCallback([this] { rig.engine.KillAll(); }).Append(rig.X(1, 1));
    rig.engine.CreateSequence().Append(rig.Y(2, 1)).OnKill(rig.Mark("c killed"));
    rig.Step(0.0f);
    rig.Step(0.5f);
    EXPECT_EQ(rig.engine.SequenceCount(), 0u);
    EXPECT_EQ(rig.engine.TweenCount(), 0u);
    EXPECT_EQ(rig.Events(), "a killed c killed");
    EXPECT_EQ(rig.x, 0.0f);
}

TEST_F(TweenTest, MembersFollowTheirSequenceNotTheirOwnSettings) {
    auto member = rig.X(1, 1).SetTimeScaleIndependent(true);
    auto seq = rig.engine.CreateSequence().Append(member);
    EXPECT_EQ(seq.Duration(), 1.0f);
    // The first argument is scaled time and the second unscaled. The member asks for unscaled
    // time, but its sequence runs on scaled time, which stands still. Had the member's own setting
    // counted, x would be 0.5 after the second step.
    rig.engine.Step(0.0f, 0.5f);
    rig.engine.Step(0.0f, 0.5f);
    EXPECT_EQ(rig.x, 0.0f);
    EXPECT_TRUE(member.IsActive());
    // Pausing the sequence is enough to make the member report that it is not playing.
    seq.Pause();
    EXPECT_FALSE(member.IsPlaying());
}

} // namespace
} // namespace wg::tween
