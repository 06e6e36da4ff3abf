// Haptics and sound, checked through what the headless back ends were asked to play.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/headless/HeadlessAudioBackend.h"
#include "engine/headless/HeadlessHapticsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/AmbientAudioSource.h"
#include "game/flow/DelayAudioSource.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/SimpleAudioSource.h"
#include "game/flow/SoundManager.h"
#include "game/flow/VibrationManager.h"
#include "game/framework/Events.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// The haptics back end is shared between tests, so SetUp clears its record before the manager
// exists; otherwise plays from an earlier test would be counted.
class VibrationManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        haptics().Clear();
        manager = &world().CreateObject("Vibration").AddComponent<VibrationManager>();
    }
    static HeadlessHapticsBackend& haptics() { return HeadlessHapticsBackend::Shared(); }
    VibrationManager* manager = nullptr;
};

TEST_F(VibrationManagerTest, OutcomesPlayTheirPresetsWhileTheSwitchIsOnAndOddValuesReadAsTheDefault) {
    // A plain function pointer is enough for the store step, since the lambdas capture nothing.
    const struct {
        const char* name;
        void (*store)();
        bool on;
    } rows[] = {
        {"fresh install", [] {}, true},
        {"one", [] { PlayerPrefs::SetInt("vibro", 1); }, true},
        {"zero", [] { PlayerPrefs::SetInt("vibro", 0); }, false},
        {"two", [] { PlayerPrefs::SetInt("vibro", 2); }, true},
        {"text", [] { PlayerPrefs::SetString("vibro", "1"); }, true}, // a text reads as absent
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Wiping the prefs keeps a row from seeing the value of the row before it, and clearing
        // the record makes each count below exactly 0 or 1. The row's own store has to come after
        // both.
        PlayerPrefs::DeleteAll();
        haptics().Clear();
        row.store();
        EXPECT_EQ(VibrationManager::IsVibrationEnabled(), row.on);
        // Three requests arrive as events and one as a direct call, so the switch is checked on
        // both ways in.
        GameEvents::GameSucceed.Call();
        GameEvents::GameLosed.Call();
        GlobalEvents::RequestRigidVibration.Call();
        manager->PlayLightVibration();
        const int expected = row.on ? 1 : 0;
        EXPECT_EQ(haptics().Count(HapticPreset::Success), expected);
        EXPECT_EQ(haptics().Count(HapticPreset::Failure), expected);
        EXPECT_EQ(haptics().Count(HapticPreset::RigidImpact), expected);
        EXPECT_EQ(haptics().Count(HapticPreset::MediumImpact), expected);
    }
}

TEST_F(VibrationManagerTest, OddValueIsLeftAloneUntilTheSwitchIsFlippedFromItsDefault) {
    PlayerPrefs::SetInt("vibro", 2);
    EXPECT_TRUE(VibrationManager::IsVibrationEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("vibro", 0), 2); // reading never rewrites it
    // The odd 2 reads as on, so the first flip stores 0 and the second stores 1. Each check passes
    // the opposite value as its fallback, so a missing key cannot pass for a stored one.
    VibrationManager::ToogleVibration();
    EXPECT_EQ(PlayerPrefs::GetInt("vibro", 1), 0);
    VibrationManager::ToogleVibration();
    EXPECT_EQ(PlayerPrefs::GetInt("vibro", 0), 1);
}

TEST_F(VibrationManagerTest, ContinuousImpactsAreSpacedEvenWhileSwitchedOff) {
    // Ten requests 0.01 s apart: the first plays and the other nine fall inside the spacing it
    // started.
    for (int i = 0; i < 10; ++i) {
        GlobalEvents::RequestContiniousRigidVibration.Call();
        StepSeconds(0.01f, 0.01f);
    }
    EXPECT_EQ(haptics().Count(HapticPreset::RigidImpact), 1);
    // A further 0.1 s outlasts the spacing, so the next request plays.
    StepSeconds(0.1f, 0.01f);
    GlobalEvents::RequestContiniousRigidVibration.Call();
    EXPECT_EQ(haptics().Count(HapticPreset::RigidImpact), 2);

    PlayerPrefs::SetInt("vibro", 0);
    StepSeconds(0.2f);
    // The spacing has run out by now, so this request is accepted. It plays nothing with the
    // switch off but starts the spacing anew, which is why the request after switching back on is
    // still refused and the count stays at 2.
    GlobalEvents::RequestContiniousRigidVibration.Call();
    EXPECT_FALSE(manager->IsContiniousRigidImpactAvailable());
    PlayerPrefs::SetInt("vibro", 1);
    GlobalEvents::RequestContiniousRigidVibration.Call();
    EXPECT_EQ(haptics().Count(HapticPreset::RigidImpact), 2);

    // Disabling kills the spacing timer; enabling must not leave impacts blocked for good.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    StepSeconds(0.5f);
    GlobalEvents::RequestContiniousRigidVibration.Call();
    EXPECT_EQ(haptics().Count(HapticPreset::RigidImpact), 3);
}

// Builds one audio source per sound under a common root, and a manager that holds references to
// three of them. The music is not handed to the manager; it reacts to the switch through its own
// component.
class SoundManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        audio().Clear();
        GameObject& root = world().CreateObject("Sound");
        // The name is given to both the object and its clip, and the tests look plays up by it.
        auto withPlayer = [&](const char* name, float length) -> GameObject& {
            GameObject& o = world().CreateObject(name, &root.transform());
            o.AddComponent<AudioSource>().clip = MakeAudioClip(name, length);
            return o;
        };
        GameObject& click = withPlayer("click", 0.1f);
        click.AddComponent<SimpleAudioSource>();
        GameObject& coin = withPlayer("coin", 0.05f);
        // The delay is longer than the 0.05 s clip, so it is the delay and not the clip's length
        // that limits repeats.
        coin.AddComponent<DelayAudioSource>().delay = 0.2f;
        GameObject& success = withPlayer("success", 1.0f);
        success.AddComponent<SimpleAudioSource>();
        ambient = &withPlayer("music", 30.0f);
        ambient->GetComponent<AudioSource>()->loop = true;
        ambient->AddComponent<AmbientAudioSource>();

        GameObject& managerObject = world().CreateObject("SoundManager");
        // Inactive until the references are filled in, so the manager does not come alive with
        // empty ones.
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<SoundManager>();
        manager->click = click.Ref();
        manager->coinsCountChanged = coin.Ref();
        manager->success = success.Ref();
        managerObject.SetActive(true);
    }
    static HeadlessAudioBackend& audio() { return HeadlessAudioBackend::Shared(); }
    // Goes through the events, so the manager's subscriptions are covered along with its playback.
    static void AskForEverySound() {
        GlobalEvents::RequestClickSound.Call();
        GlobalEvents::RequestSuccessSound.Call();
        GlobalEvents::RequestCoinCountChangedSound.Call();
    }
    GameObject* ambient = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, SwitchingSoundOffSilencesRequestsAndStopsTheAmbience) {
    // One frame lets the ambience start, so there is something for the switch to stop.
    Step();
    EXPECT_TRUE(manager->IsEnabled());
    EXPECT_EQ(audio().PlayCount("music"), 1);
    AskForEverySound();
    EXPECT_EQ(audio().PlayCount("click"), 1);
    EXPECT_EQ(audio().PlayCount("success"), 1);
    EXPECT_EQ(audio().PlayCount("coin"), 1);

    int disabled = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&disabled};
    // Subscribed just around the one toggle; the counter is a local object and must not stay bound
    // to a shared event.
    Events::SoundDisabled.Subscribe<&Counter::On>(&counter);
    manager->ToogleSound();
    Events::SoundDisabled.Unsubscribe<&Counter::On>(&counter);
    EXPECT_EQ(disabled, 1);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 0);
    EXPECT_FALSE(ambient->GetComponent<AudioSource>()->IsPlaying());

    // Half a second outlasts the coin source's 0.2 s delay, so its count staying at 1 is due to
    // the switch and not to the delay.
    StepSeconds(0.5f);
    AskForEverySound();
    EXPECT_EQ(audio().PlayCount("click"), 1);
    EXPECT_EQ(audio().PlayCount("success"), 1);
    EXPECT_EQ(audio().PlayCount("coin"), 1);

    // Switching back on resumes the music at once, with no frame in between.
    manager->ToogleSound();
    EXPECT_TRUE(ambient->GetComponent<AudioSource>()->IsPlaying());
    GlobalEvents::RequestClickSound.Call();
    EXPECT_EQ(audio().PlayCount("click"), 2);
}

TEST_F(SoundManagerTest, OddStoredSwitchValuesReadAsTheDefaultAndStayStored) {
    for (int odd : {2, -1}) {
        PlayerPrefs::SetInt("sound", odd);
        EXPECT_TRUE(manager->IsEnabled());
        EXPECT_EQ(PlayerPrefs::GetInt("sound", 0), odd);
    }
    // A text is not an integer: the default applies.
    PlayerPrefs::SetString("sound", "0");
    EXPECT_TRUE(manager->IsEnabled());
    // The stored text is unchanged, so the answer flipping with this field shows that it came from
    // the default and not from the text.
    manager->defaultEnabled = false;
    EXPECT_FALSE(manager->IsEnabled());
}

TEST_F(SoundManagerTest, CoinTicksInABurstPlayOncePerDelay) {
    // The requests fall at 0, 0.05 and 0.10 s, all within the 0.2 s delay begun by the first. The
    // loop ends at 0.15 s, so the fourth request comes at about 0.35 s and plays.
    for (int i = 0; i < 3; ++i) {
        GlobalEvents::RequestCoinCountChangedSound.Call();
        StepSeconds(0.05f);
    }
    EXPECT_EQ(audio().PlayCount("coin"), 1);
    StepSeconds(0.2f);
    GlobalEvents::RequestCoinCountChangedSound.Call();
    EXPECT_EQ(audio().PlayCount("coin"), 2);
}

TEST_F(SoundManagerTest, MissingOrDestroyedSourcesStaySilent) {
    // The manager's own reference is left as it is, so it has to cope with a target that is gone.
    world().Destroy(*manager->click.Get());
    Step();
    GlobalEvents::RequestClickSound.Call();
    // The cast gives the null a definite type, so the call resolves to the version taking an
    // IAudioSource.
    manager->PlaySound(static_cast<IAudioSource*>(nullptr));
    manager->StopSound(nullptr);
    EXPECT_EQ(audio().PlayCount("click"), 0);
}

} // namespace
} // namespace wg
