// The game's sounds on the real OpenAL back end (OpenAL Soft's null driver under CTest): a won
// level and its Next play the chime, the clicks and the coin ticks; with the sound switch off the
// same play starts no voice at all.
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/openal/OpenAlAudioBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/framework/PrefsKeys.h"
#include "game/sim/GameSession.h"
#include "game/ui/buttons/BaseButton.h"
#include "game/ui/screens/WinScreen.h"

namespace wg::sim {
namespace {

// Passes every play on to the device and notes which sound it was.
class CountingAudioBackend final : public AudioBackend {
public:
    // The device is borrowed, not owned, so it has to outlive this wrapper.
    explicit CountingAudioBackend(OpenAlAudioBackend& device) : _device(&device) {}
    uint64_t Play(const AudioPlayRequest& request) override {
        // The count goes up before the device is asked, so a play that the device turned down
        // would still be counted and would show up as a difference from VoicesStarted().
        ++played[request.clip->name];
        return _device->Play(request);
    }
    void Stop(uint64_t voice) override { _device->Stop(voice); }
    void Pause(uint64_t voice) override { _device->Pause(voice); }
    void Resume(uint64_t voice) override { _device->Resume(voice); }
    void SetVoiceParams(uint64_t voice, float volume, float pitch, bool loop, bool muted) override {
        _device->SetVoiceParams(voice, volume, pitch, loop, muted);
    }
    // Indexing with [] adds a missing name with a count of 0, so the silent case checks empty()
    // without looking up a name first.
    std::map<std::string, int> played;

private:
    OpenAlAudioBackend* _device;
};

// ASSERT macros need a void function and leave only this helper, so after a failure here the
// caller still runs its own checks.
void WinLevelOneAndTapNext(GameSession& session, bool soundOn) {
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    // Written after the start and before the first move, so the moves, the win and Next all run
    // with the switch off.
    if (!soundOn) PlayerPrefs::SetInt(PrefsKeys::SoundKey, 0);
    for (const char* token : {"R0+1", "R0+1"}) {
        Move m;
        ASSERT_TRUE(ParseMove(token, m, error)) << error;
        ASSERT_TRUE(session.Play(m, error)) << error;
    }
    ASSERT_EQ(session.CurrentOutcome(), Outcome::Won);
    session.Idle(90);
    auto* win = session.GetWorld().FindObjectOfType<WinScreen>(true);
    ASSERT_TRUE(win && win->IsShown());
    // Invoking the event runs the button's listeners directly, with no pointer input involved.
    win->nextButton->onClick.Invoke();
    session.Idle(60 * 4);
}

TEST(GameSound, AWinPlaysItsSoundsOnTheDeviceAndTheSwitchSilencesThemAll) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        OpenAlAudioBackend device;
        std::string warning;
        ASSERT_TRUE(device.Open(warning)) << warning;
        CountingAudioBackend counting(device);
        // Locals die in reverse order: the session goes first, then this scope, then the counter
        // and the device it points to.
        ScopedAudioBackend current(counting);
        SessionConfig config;
        config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
        config.levelNumber = 1;
        config.audioBackend = &counting;
        GameSession session(config);
        WinLevelOneAndTapNext(session, soundOn);
        if (soundOn) {
            EXPECT_EQ(counting.played["success"], 1) << "one chime for the win";
            EXPECT_GE(counting.played["click"], 1) << "Next clicks";
            EXPECT_GE(counting.played["coin"], 1) << "the counter ticks as it counts the reward up";
            int total = 0;
            for (const auto& [name, count] : counting.played) total += count;
            // With 1 success, 2 clicks and 5 coins, for example, the device must have started 8
            // voices.
            EXPECT_EQ(device.VoicesStarted(), total) << "every play reached the device";
        } else {
            EXPECT_TRUE(counting.played.empty());
            EXPECT_EQ(device.VoicesStarted(), 0);
        }
    }
}

} // namespace
} // namespace wg::sim
