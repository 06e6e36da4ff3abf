// Runs on OpenAL Soft's null driver (CTest sets ALSOFT_DRIVERS=null), which mixes into nothing but
// keeps real sources and buffers.
#include "engine/openal/OpenAlAudioBackend.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace wg {
namespace {

AudioPlayRequest Request(const AudioClip& clip, bool oneShot = true) {
    AudioPlayRequest r;
    r.clip = &clip;
    r.oneShot = oneShot;
    return r;
}

class OpenAlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string warning;
        ASSERT_TRUE(backend.Open(warning)) << warning;
    }
    OpenAlAudioBackend backend;
};

TEST_F(OpenAlAudioBackendTest, PlaysKnownClipsAndRefusesUnknownOnes) {
    const AudioClip click{"click", 0.07f};
    const AudioClip roar{"roar", 1.0f};
    const uint64_t voice = backend.Play(Request(click));
    EXPECT_NE(voice, 0u);
    EXPECT_EQ(backend.Play(Request(roar)), 0u);
    EXPECT_EQ(backend.VoicesStarted(), 1);
    // Controls on ended or unknown voices are harmless.
    backend.Stop(voice);
    backend.Stop(voice);
    backend.Pause(12345);
    backend.Resume(12345);
    backend.SetVoiceParams(12345, 1.0f, 1.0f, false, false);
}

TEST_F(OpenAlAudioBackendTest, BusyPoolGivesWayToNewOneShotsButNotOverLoops) {
    const AudioClip loop{"success", 0.95f};
    const AudioClip coin{"coin", 0.2f};
    for (int i = 0; i < 16; ++i) ASSERT_NE(backend.Play(Request(loop, false)), 0u) << i;
    EXPECT_EQ(backend.Play(Request(coin)), 0u);  // every source holds a voice that is not a one-shot
}

TEST_F(OpenAlAudioBackendTest, ReopeningIsHarmless) {
    std::string warning;
    EXPECT_TRUE(backend.Open(warning));
    EXPECT_TRUE(backend.IsOpen());
}

} // namespace
} // namespace wg
