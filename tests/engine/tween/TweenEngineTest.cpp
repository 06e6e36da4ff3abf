/*
 * Exercises the engine that owns the players: when tweens start, how values interpolate, time
 * scale, pausing, handles, dead targets, pool growth and bad input. The tests create players
 * through the rig or its engine, advance them with explicit steps and read back plain variables
 * that the tweens write through setters. Two rules carry most of the expected numbers: creation
 * runs nothing, and the first step reads the start value and plays elapsed time 0. Handles may
 * outlive their players, so several tests keep using one after a kill.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenTestSupport.h"
#include "tests/support/AllocCounter.h"

namespace wg::tween {
namespace {

using test::TweenTest;

// The start value is 4, read at the first step, and the end is 10. After 0.5 s x is 4 + 6 * 0.5 =
// 7, and after 0.75 s it is 8.5; the oversized last step is clamped to the end value.
TEST_F(TweenTest, NewTweenFirstStepsAtTheNextStepWithoutItsDt) {
    auto t = rig.X(10.0f, 1.0f);
    EXPECT_EQ(rig.x, 0.0f) << "nothing runs inside the creating call";
    rig.x = 4.0f; // the start value is read when the tween starts, not when it is created
    rig.Step(0.5f);
    EXPECT_EQ(rig.x, 4.0f) << "first step plays elapsed time 0";
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    rig.Step(0.5f);
    EXPECT_FLOAT_EQ(rig.x, 7.0f);
    rig.Step(0.25f);
    EXPECT_FLOAT_EQ(rig.x, 8.5f);
    rig.Step(10.0f);
    EXPECT_EQ(rig.x, 10.0f) << "a tween ends exactly on its end value";
    EXPECT_FALSE(t.IsActive());
}

// Even with no duration the tween stays active until it is stepped, so callbacks attached after
// creation are not missed. The first step then writes the end value and fires complete before
// kill.
TEST_F(TweenTest, ZeroDurationTweenCompletesOnItsFirstStep) {
    auto t = rig.X(7.0f, 0.0f).OnComplete(rig.Mark("complete")).OnKill(rig.Mark("kill"));
    EXPECT_TRUE(t.IsActive());
    rig.Step(0.0f);
    EXPECT_EQ(rig.x, 7.0f);
    EXPECT_EQ(rig.Events(), "complete kill");
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EaseShapesTheValueAndValueKindsInterpolate) {
    rig.X(1.0f, 1.0f).SetEase(Ease::InQuad);
    glm::vec4 colour(0.0f, 0.0f, 0.0f, 1.0f);
    rig.engine.To(ObjectRef{}, [&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                  glm::vec4(1.0f, 0.5f, 0.0f, 0.0f), 1.0f);
    // glm's constructor takes w first, so this is the identity rotation.
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    rig.engine.To(ObjectRef{}, [&] { return rotation; }, [&](glm::quat q) { rotation = q; }, quarter, 1.0f);
    glm::vec2 anchored(0.0f);
    // FromTo takes no getter because both ends are given; the variable's value of zero plays no
    // part.
    rig.engine.FromTo(ObjectRef{}, [&](glm::vec2 v) { anchored = v; }, glm::vec2(10.0f, 0.0f), glm::vec2(0.0f, 10.0f),
                      1.0f);
    rig.Step(0.0f);
    rig.Step(0.5f);
    // InQuad squares the progress, so 0.5 becomes 0.25. The others are linear: colour.y is halfway
    // to 0.5, colour.w halfway from 1 to 0, and the rotation halfway to 90 degrees.
    EXPECT_FLOAT_EQ(rig.x, 0.25f);
    EXPECT_FLOAT_EQ(colour.y, 0.25f);
    EXPECT_FLOAT_EQ(colour.w, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3f) << "rotations slerp";
    EXPECT_EQ(anchored, glm::vec2(5.0f, 5.0f));
    rig.Step(0.5f);
    EXPECT_EQ(rotation, quarter);
    EXPECT_EQ(anchored, glm::vec2(0.0f, 10.0f));
}

TEST_F(TweenTest, TimeScaleZeroFreezesOnlyScaledPlayers) {
    auto scaled = rig.engine.CreateSequence().Append(rig.X(1.0f, 1.0f));
    auto independent = rig.engine.CreateSequence().Append(rig.Y(1.0f, 1.0f)).SetTimeScaleIndependent(true);
    // Uses up the first step of both players, so the steps after it count in full: y gains 2 *
    // 0.25 = 0.5 while the scaled x gets no time at all.
    rig.engine.Step(0.0f, 0.25f);
    for (int i = 0; i < 2; ++i) rig.engine.Step(0.0f, 0.25f);
    EXPECT_EQ(rig.x, 0.0f);
    EXPECT_FLOAT_EQ(rig.y, 0.5f);
    // Different amounts for the two clocks show which player reads which: x gains the scaled 0.5
    // and y the unscaled 0.1.
    rig.engine.Step(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(rig.x, 0.5f);
    EXPECT_FLOAT_EQ(rig.y, 0.6f);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_TRUE(independent.IsActive());
}

TEST_F(TweenTest, PausedPlayersHoldTheirPlaceUntilPlayed) {
    auto seq = rig.engine.CreateSequence().Append(rig.X(1.0f, 1.0f));
    rig.Step(0.0f);
    rig.Step(0.25f);
    seq.Pause();
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_TRUE(seq.IsActive());
    for (int i = 0; i < 5; ++i) rig.Step(0.25f);
    EXPECT_FLOAT_EQ(rig.x, 0.25f);
    seq.Play();
    EXPECT_TRUE(seq.IsPlaying());
    rig.Step(0.25f);
    EXPECT_FLOAT_EQ(rig.x, 0.5f);

    // Paused before its first step: it does not start at all until played.
    rig.y = 3.0f;
    // Three values of y tell the cases apart: 3 at creation, 2 when played. The first step after
    // Play reads 2 and plays elapsed 0, and the next reaches the midpoint between 2 and 0, which
    // is 1.
    auto later = rig.Y(0.0f, 1.0f).Pause();
    rig.Step(0.5f);
    rig.y = 2.0f;
    later.Play();
    rig.Step(0.5f);
    EXPECT_EQ(rig.y, 2.0f);
    rig.Step(0.5f);
    EXPECT_FLOAT_EQ(rig.y, 1.0f);
}

TEST_F(TweenTest, StaleHandlesReachNothingAfterTheSlotIsReused) {
    auto old = rig.X(1.0f, 1.0f);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    auto fresh = rig.Y(1.0f, 1.0f); // takes the freed slot
    // The calls through the old handle must be silently ignored. If they reached the reused slot,
    // the new tween would change its ease, log "stale" on completion, or be killed or paused.
    old.SetEase(Ease::OutBounce).OnComplete(rig.Mark("stale"));
    old.Kill();
    old.Pause();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.GetEase(), Ease::Linear);
    EXPECT_NE(old, fresh);
    EXPECT_EQ(old.Duration(), 0.0f);
    rig.Step(0.0f);
    rig.Step(1.0f);
    EXPECT_EQ(rig.y, 1.0f);
    EXPECT_EQ(rig.x, 0.0f);
    EXPECT_EQ(rig.Events(), "");

    auto seq = rig.engine.CreateSequence().SetId("pulse");
    seq.Kill();
    // The same check for sequences: the new one keeps its own id, which the stale handle must not
    // read.
    auto other = rig.engine.CreateSequence().SetId("press");
    EXPECT_EQ(seq.Id(), "");
    EXPECT_EQ(other.Id(), "press");
    EXPECT_TRUE(TweenHandle().IsNull());
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, TweenOnADeadObjectIsKilledWithoutTouchingIt) {
    GameObject& target = world().CreateObject("target");
    const ObjectRef object = target.Ref();
    int writes = 0;
    // The tween is tied to the object, but its getter and setter touch only the rig. A write after
    // the object's death would therefore show up in the counter instead of reaching freed memory.
    auto seq = rig.engine.CreateSequence()
                   .Append(rig.engine.To(
                       object, [this] { return rig.x; },
                       [this, &writes](float v) {
                           rig.x = v;
                           ++writes;
                       },
                       1.0f, 1.0f))
                   .AppendCallback(rig.Mark("after"));
    rig.Step(0.0f);
    rig.Step(0.25f);
    // One write at elapsed 0 and one at 0.25 s; the count must stay at 2 once the object is gone.
    EXPECT_EQ(writes, 2);
    world().Destroy(target);
    Step(); // the world destroys at the end of its frame
    ASSERT_FALSE(object.IsAlive());
    rig.Step(0.25f);
    // Elapsed time is now past 1 s, so the callback behind the dead tween is due: losing a member
    // must not stall or end the sequence early.
    rig.Step(1.0f);
    EXPECT_EQ(writes, 2);
    EXPECT_FLOAT_EQ(rig.x, 0.25f);
    EXPECT_EQ(rig.Events(), "after") << "the sequence carries on without the dead tween";
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, PoolsGrowPastTheirStartCapacity) {
    EXPECT_GE(rig.engine.TweenCapacity(), 500u);
    EXPECT_GE(rig.engine.SequenceCapacity(), 100u);
    // Sized once and never resized, because the tweens keep raw pointers to its elements.
    std::vector<float> values(700, 0.0f);
    std::vector<SequenceHandle> sequences;
    int completed = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        auto t = rig.engine.To(ObjectRef{}, [v] { return *v; }, [v](float f) { *v = f; }, 1.0f, 1.0f);
        // Every fourth of the 700 tweens goes into a sequence of its own, which makes 175. Tweens
        // inside a sequence still count towards TweenCount.
        if (i % 4 == 0) sequences.push_back(rig.engine.CreateSequence().Append(t).OnComplete([&completed] { ++completed; }));
    }
    EXPECT_EQ(rig.engine.TweenCount(), 700u);
    EXPECT_EQ(rig.engine.SequenceCount(), 175u);
    EXPECT_GE(rig.engine.TweenCapacity(), 700u);
    EXPECT_GE(rig.engine.SequenceCapacity(), 175u);
    rig.Step(0.0f);
    rig.Step(1.0f);
    for (float v : values) ASSERT_EQ(v, 1.0f);
    EXPECT_EQ(completed, 175);
    EXPECT_EQ(rig.engine.TweenCount(), 0u);
    EXPECT_EQ(rig.engine.SequenceCount(), 0u);
    // Freed slots are used again rather than growing further.
    const std::size_t capacity = rig.engine.TweenCapacity();
    // 600 is below the 700 slots just freed, so the capacity must not move.
    for (int i = 0; i < 600; ++i) rig.X(1.0f, 1.0f);
    EXPECT_EQ(rig.engine.TweenCapacity(), capacity);
}

TEST_F(TweenTest, SteadyStepsAllocateNothing) {
    int ticks = 0;
    int done = 0;
    glm::vec3 position(0.0f);
    const std::vector<glm::vec3> waypoints{{1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    auto get = [&position] { return position; };
    auto set = [&position](glm::vec3 p) { position = p; };
    // Endless loops of every kind, a path, a shake, nested sequences, callbacks; plus players that
    // complete, get killed by a callback, and kill-complete others inside the measured frames.
    auto inner = rig.engine.CreateSequence().Append(rig.Y(1.0f, 0.3f)).AppendCallback([&ticks] { ++ticks; });
    rig.engine.CreateSequence()
        .Append(rig.X(1.0f, 0.5f).SetEase(Ease::OutElastic))
        .Append(inner)
        .AppendInterval(0.2f)
        .InsertCallback(0.1f, [&ticks] { ++ticks; })
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([&ticks] { ++ticks; });
    rig.engine.CreateSequence().Append(rig.engine.Path(ObjectRef{}, get, set, waypoints, 0.7f)).SetLoops(-1);
    rig.engine.Shake(ObjectRef{}, get, set, ShakeParams{}).SetLoops(-1);
    auto victim = rig.engine.CreateSequence().AppendInterval(5.0f).OnKill([&done] { ++done; });
    auto finisher = rig.engine.CreateSequence().AppendInterval(2.0f).AppendCallback([&done] { ++done; });
    // At 1 s this kills one player and completes another while a step is running. Each adds 1 to
    // done, and the 1.5 s sequence adds the third.
    rig.engine.CreateSequence().AppendInterval(1.0f).AppendCallback([victim, finisher] {
        victim.Kill();
        finisher.Complete();
    });
    rig.engine.CreateSequence().AppendInterval(1.5f).OnComplete([&done] { ++done; });
    rig.Step(0.0f);
    // Both steps run before counting starts, so whatever the players allocate when they are
    // created or first stepped is not measured.
    rig.Step(1.0f / 60.0f);

    test::AllocationScope scope;
    // 300 steps of 1/60 s cover 5 s, enough for the loops to wrap many times and for the kill, the
    // forced completion and the normal completion to fall inside the measured span.
    for (int i = 0; i < 300; ++i) rig.engine.Step(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(done, 3);
    EXPECT_GT(ticks, 300);
}

TEST_F(TweenTest, InvalidInputIsLoggedNotFatal) {
    // The negative duration is reported, yet the tween stays usable: it can join a sequence and
    // reaches its end value on the first step, like a tween of length zero.
    auto t = rig.X(1.0f, -2.0f);
    EXPECT_TRUE(log.Contains("invalid duration"));
    auto seq = rig.engine.CreateSequence().Append(t);
    rig.Step(0.0f);
    EXPECT_EQ(rig.x, 1.0f);
    // Clears the earlier message so that the count of 2 below covers just the refused Append and
    // SetLoops, one error each on a sequence that has already started.
    log.Clear();
    auto started = rig.engine.CreateSequence().AppendInterval(1.0f);
    rig.Step(0.0f);
    started.Append(rig.X(2.0f, 1.0f)).SetLoops(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Joined();
    auto endless = rig.X(3.0f, 1.0f).SetLoops(-1);
    // The first Append reports the endless member but still takes it in, which is why the second
    // one finds it already in a sequence.
    rig.engine.CreateSequence().Append(endless).Append(endless);
    EXPECT_TRUE(log.Contains("endless loops are not allowed"));
    EXPECT_TRUE(log.Contains("already in a sequence"));
    EXPECT_FALSE(seq.IsActive());
}

} // namespace
} // namespace wg::tween
