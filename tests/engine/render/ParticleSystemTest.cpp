/*
 * Drives particle systems frame by frame and checks emission, cycles, stopping, pausing, child
 * systems and copying. Most tests build a system with Make, run one Step so the behaviour starts,
 * call Play and then advance by kDt. EmittedCount counts particles created since the run began,
 * ParticleCount those still alive, and Time the position within the current cycle. A system counts
 * as playing while it emits or has live particles, unless it is paused.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// 1/8 s frames keep the timing arithmetic exact.
constexpr float kDt = 0.125f;

class ParticleSystemTest : public test::WorldTest {
protected:
    // Sets only the timing fields; tests set bursts, limits and time mode themselves before
    // playing. A parent makes the new system a child in the hierarchy, which is how Play and Stop
    // reach it.
    ParticleSystem& Make(float duration, bool loop, float rate, float lifetime, GameObject* parent = nullptr) {
        GameObject& o = world().CreateObject("fx", parent ? &parent->transform() : nullptr);
        auto& p = o.AddComponent<ParticleSystem>();
        p.duration = duration;
        p.loop = loop;
        p.rateOverTime = rate;
        p.startLifetime = lifetime;
        return p;
    }
};

TEST_F(ParticleSystemTest, OneShotStopsEmittingAfterItsDurationAndPlaysUntilTheLastParticleDies) {
    auto& p = Make(1.0f, false, 8.0f, 0.5f);
    p.burstCount = 3;
    Step(); // the behaviour starts
    EXPECT_FALSE(p.IsPlaying());

    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.EmittedCount(), 3) << "the burst comes with Play";

    Step(4, kDt);
    EXPECT_FLOAT_EQ(p.Time(), 0.5f);
    // Eight per second over frames of 1/8 s gives one particle per frame, on top of the burst of
    // 3.
    EXPECT_EQ(p.EmittedCount(), 3 + 4);
    Step(4, kDt);
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsPlaying()) << "particles still alive";
    EXPECT_EQ(p.EmittedCount(), 3 + 8);
    EXPECT_EQ(p.CycleCount(), 1);

    // The last particle is born as emission ends at 1.0 s and lives 0.5 s, which is these four
    // frames. Only then does the system stop counting as playing.
    Step(4, kDt);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemStartsNewCyclesWithTheirBursts) {
    auto& p = Make(0.5f, true, 0.0f, 10.0f);
    p.burstCount = 2;
    Step();
    p.Play();
    Step(10, kDt); // 1.25 s: cycles at 0, 0.5 and 1.0
    EXPECT_TRUE(p.IsEmitting());
    EXPECT_EQ(p.CycleCount(), 3);
    // Three cycles with a burst of 2 each give 6, as the rate is 0. Time restarts with each cycle:
    // 1.25 s less two full cycles of 0.5 s leaves 0.25 s.
    EXPECT_EQ(p.EmittedCount(), 6);
    EXPECT_FLOAT_EQ(p.Time(), 0.25f);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestart) {
    auto& p = Make(1.0f, false, 4.0f, 5.0f);
    Step();
    p.Play();
    Step(3, kDt);
    p.Play();
    // A second Play is ignored while running; a restart would put the time back to 0 and a new
    // cycle would be counted.
    EXPECT_FLOAT_EQ(p.Time(), 3 * kDt);
    EXPECT_EQ(p.CycleCount(), 1);
}

TEST_F(ParticleSystemTest, StopAndClearFollowTheirModes) {
    // The flags are expected directly after the action, with no frame in between, so the effect
    // must be immediate.
    struct Case {
        const char* what;
        // Captureless lambdas convert to plain function pointers, which keeps the table simple.
        void (*act)(ParticleSystem&);
        bool playing;
        bool emitting;
        bool hasParticles;
    };
    const Case cases[] = {
        {"stop emitting: live particles finish", [](ParticleSystem& p) { p.Stop(); }, true, false, true},
        {"stop and clear: gone at once",
         [](ParticleSystem& p) { p.Stop(ParticleChildren::Include, ParticleStop::StopEmittingAndClear); }, false,
         false, false},
        {"stop, then clear", [](ParticleSystem& p) { p.Stop(); p.Clear(); }, false, false, false},
        {"clear while playing: emission goes on", [](ParticleSystem& p) { p.Clear(); }, true, true, false},
    };
    for (const Case& c : cases) {
        auto& p = Make(2.0f, true, 8.0f, 1.0f);
        Step();
        p.Play();
        // Half a second at 8 per second leaves 4 particles, all younger than their lifetime of 1
        // s, so there is something to clear.
        Step(4, kDt);
        ASSERT_GT(p.ParticleCount(), 0) << c.what;
        c.act(p);
        EXPECT_EQ(p.IsPlaying(), c.playing) << c.what;
        EXPECT_EQ(p.IsEmitting(), c.emitting) << c.what;
        EXPECT_EQ(p.ParticleCount() > 0, c.hasParticles) << c.what;
        // Removes this case's system so that it does not run on through the next case's frames.
        world().Destroy(p.gameObject());
    }
}

TEST_F(ParticleSystemTest, StoppedSystemPlaysAgainFromAFreshCycle) {
    auto& p = Make(1.0f, false, 8.0f, 0.25f);
    Step();
    p.Play();
    Step(4, kDt);
    p.Stop(ParticleChildren::Include, ParticleStop::StopEmittingAndClear);
    p.Play();
    // Replaying resets the count as well as the time, so the four particles of the first run are
    // not included.
    EXPECT_EQ(p.EmittedCount(), 0);
    EXPECT_FLOAT_EQ(p.Time(), 0.0f);
    Step(2, kDt);
    EXPECT_EQ(p.EmittedCount(), 2);
}

TEST_F(ParticleSystemTest, ChildrenFollowUnlessExcluded) {
    auto& root = Make(1.0f, true, 8.0f, 1.0f);
    auto& child = Make(1.0f, true, 8.0f, 1.0f, &root.gameObject());
    Step();

    root.Play(ParticleChildren::Exclude);
    EXPECT_FALSE(child.IsPlaying());
    // The root is already playing here, yet the call still has to pass on to the child that was
    // excluded before.
    root.Play();
    EXPECT_TRUE(child.IsPlaying());
    Step(2, kDt);
    EXPECT_GT(child.ParticleCount(), 0);

    root.Stop(ParticleChildren::Include, ParticleStop::StopEmittingAndClear);
    EXPECT_FALSE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, PauseAndInactiveObjectsFreezeTime) {
    auto& p = Make(2.0f, false, 8.0f, 5.0f);
    Step();
    p.Play();
    Step(2, kDt);
    p.Pause();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsPaused());
    Step(4, kDt);
    EXPECT_FLOAT_EQ(p.Time(), 0.25f);

    // After a pause, Play continues from 0.25 s instead of starting over, which the final 0.5 s
    // depends on.
    p.Play(); // resumes
    p.gameObject().SetActive(false);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(p.Time(), 0.25f);
    p.gameObject().SetActive(true);
    Step(2, kDt);
    EXPECT_FLOAT_EQ(p.Time(), 0.5f);
}

TEST_F(ParticleSystemTest, UnscaledSystemsIgnoreTimeScaleAndPlayOnAwakeStartsOnEnable) {
    auto& scaled = Make(5.0f, false, 0.0f, 1.0f);
    auto& unscaled = Make(5.0f, false, 0.0f, 1.0f);
    unscaled.useUnscaledTime = true;
    Step();
    scaled.Play();
    unscaled.Play();
    // Scale 0 freezes game time, while Step still feeds real frame time to the unscaled system: 4
    // * 0.125 = 0.5 s.
    Time::SetTimeScale(0.0f);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(scaled.Time(), 0.0f);
    EXPECT_FLOAT_EQ(unscaled.Time(), 0.5f);
    // The scale is static state, so it is put back before the rest of the test runs.
    Time::SetTimeScale(1.0f);

    GameObject& tpl = world().CreateTemplate("burst");
    auto& tplFx = tpl.AddComponent<ParticleSystem>();
    tplFx.playOnAwake = true;
    tplFx.burstCount = 5;
    GameObject& copy = world().Instantiate(tpl);
    auto* fx = copy.GetComponent<ParticleSystem>();
    // No Step has run since Instantiate: waking the copy starts it and emits its burst within that
    // call.
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(fx->EmittedCount(), 5);
    EXPECT_FALSE(tplFx.IsPlaying()) << "templates never wake";
}

TEST_F(ParticleSystemTest, CopyOfAPlayingSystemStartsIdle) {
    auto& p = Make(1.0f, true, 8.0f, 1.0f);
    Step();
    p.Play();
    Step(2, kDt);
    GameObject& copy = world().Instantiate(p.gameObject());
    auto* c = copy.GetComponent<ParticleSystem>();
    // Settings such as the rate and loop flag are copied, but the running state and live particles
    // stay with the original.
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_EQ(c->ParticleCount(), 0);
    EXPECT_EQ(c->rateOverTime, 8.0f);
    EXPECT_TRUE(c->loop);
}

TEST_F(ParticleSystemTest, EmissionRespectsMaxParticles) {
    auto& p = Make(1.0f, true, 0.0f, 10.0f);
    p.maxParticles = 4;
    // Emit works without Play. The second call has room for just one more particle, and the
    // negative count adds nothing.
    p.Emit(3);
    p.Emit(3);
    p.Emit(-2);
    EXPECT_EQ(p.ParticleCount(), 4);
    // Counts particles really created, so it is 4 and not the 6 requested.
    EXPECT_EQ(p.EmittedCount(), 4);
}

} // namespace
} // namespace wg
