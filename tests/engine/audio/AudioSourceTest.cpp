/*
 * Exercises AudioSource through the headless back end, which records plays and voices instead of
 * making sound. A test builds a source in the fixture's world, starts it, steps the world by a
 * fixed time and then compares the source's own state with what the recorder saw. The later tests
 * change which back end is current, or destroy it during playback, to check that a source never
 * uses a voice whose back end is gone.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StaticState.h"
#include "engine/headless/HeadlessAudioBackend.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// An eighth of a second is exact in binary, so sums of steps meet the clip lengths without
// rounding: click lasts 4 steps and coin lasts 2.
constexpr float kDt = 0.125f;

class AudioSourceTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        click = MakeAudioClip("click", 0.5f);
        coin = MakeAudioClip("coin", 0.25f);
    }

    // The world owns the object; the returned reference is good until the object is destroyed.
    AudioSource& MakeSource(const char* name = "sounds") {
        auto& s = world().CreateObject(name).AddComponent<AudioSource>();
        s.clip = click;
        return s;
    }

    HeadlessAudioBackend& rec() { return HeadlessAudioBackend::Shared(); }

    AudioClipPtr click;
    AudioClipPtr coin;
};

TEST_F(AudioSourceTest, PlayIsRecordedAndPlaysForTheClipLengthOnUnscaledTime) {
    auto& s = MakeSource("button");
    s.volume = 0.8f;
    Step(3);
    // Read before Play(), because the record must carry the frame and unscaled time of the call
    // itself.
    const int64_t frame = world().Time().frameCount;
    const double time = world().Time().unscaledTime;
    s.Play();

    ASSERT_EQ(rec().Plays().size(), 1u);
    const auto& r = rec().Plays()[0];
    EXPECT_EQ(r.clip, "click");
    EXPECT_EQ(r.source, "button");
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FALSE(r.oneShot);
    EXPECT_EQ(r.frame, frame);
    EXPECT_DOUBLE_EQ(r.time, time);
    EXPECT_TRUE(s.IsPlaying());

    Time::SetTimeScale(0.0f); // a paused game still finishes its sounds
    // Three steps give 0.375 s of the 0.5 s clip. The fourth reaches 0.5 s and ends it.
    Step(3, kDt);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.375f);
    Step(1, kDt);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingAndPitchedPlayback) {
    struct Case {
        const char* what;
        bool loop;
        float pitch;
        int frames;
        bool playing;
        float time;
    };
    // The position is frames * 0.125 * pitch. Looping: 5 steps make 0.625, which wraps at 0.5 to
    // 0.125. Pitch 2: 2 steps reach 0.5, so it ends and the time returns to 0. Pitch 0.5: 7 steps
    // make 0.4375, still short of the end.
    const Case cases[] = {
        {"loop wraps", true, 1.0f, 5, true, 0.125f},
        {"double pitch ends early", false, 2.0f, 2, false, 0.0f},
        {"half pitch lasts longer", false, 0.5f, 7, true, 0.4375f},
        {"pitch 0 never advances", false, 0.0f, 20, true, 0.0f},
    };
    for (const Case& c : cases) {
        auto& s = MakeSource(c.what);
        s.loop = c.loop;
        s.pitch = c.pitch;
        Step();
        s.Play();
        Step(c.frames, kDt);
        EXPECT_EQ(s.IsPlaying(), c.playing) << c.what;
        EXPECT_FLOAT_EQ(s.Time(), c.time) << c.what;
        world().Destroy(s.gameObject());
    }
}

TEST_F(AudioSourceTest, OneShotsPlayAlongsideWithoutTouchingTheMainClip) {
    auto& s = MakeSource();
    s.volume = 0.5f;
    Step();
    // The scale multiplies the source's volume: 0.5 * 0.5 = 0.25. Without a scale the source's 0.5
    // is used as it is.
    s.PlayOneShot(coin, 0.5f);
    s.PlayOneShot(coin);
    // IsPlaying() speaks for the main clip only; one-shots are counted apart.
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(s.ActiveOneShotCount(), 2);
    ASSERT_EQ(rec().PlayCount("coin"), 2);
    EXPECT_TRUE(rec().Plays()[0].oneShot);
    EXPECT_FLOAT_EQ(rec().Plays()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(rec().Plays()[1].volume, 0.5f);

    Step(2, kDt);
    EXPECT_EQ(s.ActiveOneShotCount(), 0) << "a one-shot is over after its clip";
    // A voice that reaches its natural end is not stopped through the back end.
    EXPECT_EQ(rec().StopCount(), 0);
}

TEST_F(AudioSourceTest, StopPauseAndDisableReachTheBackEnd) {
    auto& s = MakeSource();
    // Looping keeps the voice from ending by itself during the steps below, so each change of
    // state comes from a call.
    s.loop = true;
    Step();
    s.Play();
    const uint64_t voice = rec().Plays().back().voice;

    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(rec().Voice(voice)->paused);
    // Four steps are the whole length of the clip, so a pause that let time run on would be
    // noticed if it did not wrap. The check is on the position, which has not moved since Play().
    Step(4, kDt);
    EXPECT_FLOAT_EQ(s.Time(), 0.0f) << "paused time stands still";
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_FALSE(rec().Voice(voice)->paused);

    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(rec().Voice(voice)->stopped);
    EXPECT_EQ(rec().StopCount(), 1);

    s.Play();
    s.PlayOneShot(coin);
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    // One stop came from Stop() above, and disabling the object adds two: the main voice and the
    // coin.
    EXPECT_EQ(rec().StopCount(), 3) << "the clip and the one-shot stop with the object";

    s.Play();
    // The three are the first click, the second click and the coin; the refused play adds no
    // record, only a warning.
    EXPECT_EQ(rec().Plays().size(), 3u) << "an inactive source does not play";
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not active"), 1u);
}

TEST_F(AudioSourceTest, SettingChangesWhilePlayingReachTheVoice) {
    auto& s = MakeSource();
    Step();
    s.Play();
    const uint64_t voice = rec().Plays().back().voice;
    s.mute = true;
    s.volume = 3.0f;
    // The fields are plain members, so the new values are checked on the voice after a step has
    // passed them on.
    Step(1, kDt);
    const auto* v = rec().Voice(voice);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->muted);
    EXPECT_FLOAT_EQ(v->volume, 1.0f) << "volume is clamped to 0..1";
    EXPECT_TRUE(s.IsPlaying()) << "a muted source still plays";
}

TEST_F(AudioSourceTest, PlayOnAwakeAndMissingClip) {
    GameObject& o = world().CreateObject("ambient");
    // Switched off before the component is added, so the clip and playOnAwake can be set before
    // the source wakes.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = click;
    s.playOnAwake = true;
    EXPECT_EQ(rec().Plays().size(), 0u);
    o.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(rec().PlayCount("click"), 1);

    auto& silent = MakeSource("silent");
    silent.clip = nullptr;
    silent.Play();
    silent.PlayOneShot(nullptr);
    EXPECT_FALSE(silent.IsPlaying());
    // Play() and PlayOneShot() each log one error, and both name the object.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "'silent'"), 2u);
}

TEST_F(AudioSourceTest, CopyOfAPlayingSourceIsSilent) {
    auto& s = MakeSource();
    s.volume = 0.3f;
    s.loop = true;
    Step();
    s.Play();
    // The copy takes the settings and shares the clip, but not the running voice, so no second
    // play is recorded.
    GameObject& copy = world().Instantiate(s.gameObject());
    auto* c = copy.GetComponent<AudioSource>();
    EXPECT_FALSE(c->IsPlaying());
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_EQ(c->clip, click);
    EXPECT_EQ(rec().Plays().size(), 1u);
}

TEST_F(AudioSourceTest, ScopedBackEndTakesThePlaysAndAVanishedBackEndIsNeverCalled) {
    auto& s = MakeSource();
    // A looping voice can't run out, so the source can stop playing below only because its back
    // end has gone.
    s.loop = true;
    Step();
    {
        auto mine = std::make_unique<HeadlessAudioBackend>();
        ScopedAudioBackend scope(*mine);
        s.Play();
        EXPECT_EQ(mine->Plays().size(), 1u);
        EXPECT_EQ(rec().Plays().size(), 0u);
        mine.reset(); // gone while current and while its voice plays
        EXPECT_NE(&AudioBackend::Current(), &rec()) << "none is current until the scope restores one";
        // The request holds a raw pointer to the clip; click keeps it alive. A result of 0 means
        // that no voice was started.
        AudioPlayRequest request;
        request.clip = click.get();
        EXPECT_EQ(AudioBackend::Current().Play(request), 0u) << "with none installed nothing plays";
    }
    EXPECT_EQ(&AudioBackend::Current(), &rec());
    Step(1, kDt);
    EXPECT_FALSE(s.IsPlaying()) << "its voice went with its back end";
    s.Stop(); // must not reach the destroyed back end (AddressSanitizer proves it)
    // The source has to recover: a new play goes to the restored recorder as its first record.
    s.Play();
    EXPECT_EQ(rec().Plays().size(), 1u);
}

// Outside a world test: a reset in the middle of one would undo the fixture's set-up.
TEST(HeadlessAudioBackend, ResetEmptiesTheSharedRecorderAndInstallsNone) {
    HeadlessAudioBackend other;
    AudioBackend::SetCurrent(&other);
    const auto clip = MakeAudioClip("click", 0.5f);
    AudioPlayRequest request;
    request.clip = clip.get();
    HeadlessAudioBackend::Shared().Play(request);
    EXPECT_EQ(HeadlessAudioBackend::Shared().Plays().size(), 1u);
    // Taken before the reset to show that the generation grows, which lets a source tell that its
    // voice id is out of date.
    const uint64_t generation = AudioBackend::Generation();
    StaticState::ResetAll();
    EXPECT_NE(&AudioBackend::Current(), &other);
    EXPECT_NE(&AudioBackend::Current(), &HeadlessAudioBackend::Shared());
    EXPECT_GT(AudioBackend::Generation(), generation) << "a voice id of the old back end never reaches a new one";
    EXPECT_EQ(AudioBackend::Current().Play(request), 0u);
    EXPECT_TRUE(HeadlessAudioBackend::Shared().Plays().empty());
    // The play above went straight to the shared recorder, so the installed one never saw it.
    EXPECT_TRUE(other.Plays().empty());
}

} // namespace
} // namespace wg
