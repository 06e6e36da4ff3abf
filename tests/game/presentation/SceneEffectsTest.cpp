/*
 * Checks scene effects against a stepped world: win particles, bursts that destroy themselves, the
 * active camera, pop-up text, fog and camera shake, and then the reading of fog settings from
 * JSON. Several effects are driven by raising the global game events instead of calling the
 * component, so the subscription is tested along with the reaction. Those events, the render fog
 * and the active camera are reached without an object, so they can outlast the objects that use
 * them; the tests therefore look for leftover subscribers and stale cameras, and set the fog
 * before relying on it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameEvents.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/ActiveCameraReference.h"
#include "game/presentation/AnimatableText.h"
#include "game/presentation/AutoDestroyableParticle.h"
#include "game/presentation/CameraShaker.h"
#include "game/presentation/FogManager.h"
#include "game/presentation/FogSettings.h"
#include "game/presentation/WinParticle.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using SceneEffectsTest = test::GameWorldTest;

// At 30 particles a second with a lifetime of 2 seconds, half a second of play gives about 15,
// none old enough to have expired. An empty system soon after that must have been cleared.
ParticleSystem& MakeLoopingSystem(World& world, const char* name, Transform* parent) {
    auto& system = world.CreateObject(name, parent).AddComponent<ParticleSystem>();
    system.loop = true;
    system.rateOverTime = 30.0f;
    system.startLifetime = 2.0f;
    return system;
}

TEST_F(SceneEffectsTest, WinParticlesPlayOnAWinAndAreGoneAtTheNextReset) {
    GameObject& root = world().CreateObject("confetti");
    root.SetActive(false);
    ParticleSystem& left = MakeLoopingSystem(world(), "left", &root.transform());
    ParticleSystem& right = MakeLoopingSystem(world(), "right", &root.transform());
    auto& win = root.AddComponent<WinParticle>();
    root.SetActive(true);
    // Both children exist before the component is added and the root activated, so the list holds
    // both, in the order they were created.
    ASSERT_EQ(win.Particles(), (std::vector<ParticleSystem*>{&left, &right}));

    GameEvents::GameSucceed.Call();
    EXPECT_TRUE(left.IsPlaying());
    EXPECT_TRUE(right.IsPlaying());
    StepSeconds(0.5f);
    EXPECT_GT(left.ParticleCount(), 0);

    GameEvents::AfterGenerationReset.Call();
    for (ParticleSystem* system : {&left, &right}) {
        EXPECT_FALSE(system->IsEmitting());
        EXPECT_EQ(system->ParticleCount(), 0) << "cleared at once, not left to fade";
    }
    // A looping system that was still emitting would have produced about 15 new particles by now.
    StepSeconds(0.5f);
    EXPECT_EQ(left.ParticleCount(), 0);
}

// One way for a burst to end. Without an event the two times bracket the duration, as in 0.4 and
// 0.6 around 0.5. With one, the 5-second duration is far longer than the test runs, so only the
// event can have destroyed the object.
struct DisposalCase {
    const char* name;
    float duration;
    Event<>* event; // raised one second in, or never
    float aliveAt;  // seconds after Play at which it still exists
    float goneAt;   // and by which it is destroyed
};

class AutoDestroyableParticleTest : public test::GameWorldTest, public ::testing::WithParamInterface<DisposalCase> {};

TEST_P(AutoDestroyableParticleTest, EndsAtItsDurationOrAtTheFirstLevelEvent) {
    const DisposalCase& c = GetParam();
    GameObject& object = world().CreateObject("burst");
    auto& burst = object.AddComponent<AutoDestroyableParticle>();
    burst.duration = c.duration;
    burst.SetParticle(&object.AddComponent<ParticleSystem>());
    // The object destroys itself during the test, so its life is followed through this reference
    // and not through object or burst, which must not be touched afterwards.
    const ObjectRef ref = object.Ref();

    burst.Play();
    EXPECT_TRUE(burst.Particle()->IsPlaying());
    float elapsed = 0.0f;
    auto runTo = [&](float seconds) {
        if (seconds > elapsed) StepSeconds(seconds - elapsed);
        elapsed = seconds;
    };
    if (c.event) {
        runTo(1.0f);
        c.event->Call();
        Step();
    }
    runTo(c.aliveAt);
    // The alive check applies only to the timed case; in the others the event has already been
    // raised.
    if (!c.event) {
        EXPECT_TRUE(ref.IsAlive());
    }
    runTo(c.goneAt);
    EXPECT_FALSE(ref.IsAlive());
    // Both events outlive the burst, so a subscription left behind would call into a destroyed
    // object. The burst has to drop both, whichever way it ended.
    EXPECT_EQ(GameEvents::AfterGenerationReset.SubscriberCount(), 0);
    EXPECT_EQ(GameEvents::ExitGameState.SubscriberCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoDestroyableParticleTest,
    ::testing::Values(DisposalCase{"AfterItsDuration", 0.5f, nullptr, 0.4f, 0.6f},
                      DisposalCase{"AtTheLevelReset", 5.0f, &GameEvents::AfterGenerationReset, 0.0f, 1.1f},
                      DisposalCase{"WhenTheGameStateIsLeft", 5.0f, &GameEvents::ExitGameState, 0.0f, 1.1f}),
    [](const ::testing::TestParamInfo<DisposalCase>& param) { return std::string(param.param.name); });

TEST_F(SceneEffectsTest, ActiveCameraReferenceIsTheCameraEnabledLast) {
    EXPECT_EQ(ActiveCameraReference::Camera(), nullptr) << "none until one registers";
    GameObject& first = world().CreateObject("first");
    Camera& firstCamera = first.AddComponent<Camera>();
    first.AddComponent<ActiveCameraReference>();
    GameObject& second = world().CreateObject("second");
    Camera& secondCamera = second.AddComponent<Camera>();
    second.AddComponent<ActiveCameraReference>();
    EXPECT_EQ(ActiveCameraReference::Camera(), &secondCamera);

    // Switching off and on registers the first camera again and makes it the latest, though it was
    // created before the other.
    first.SetActive(false);
    first.SetActive(true);
    EXPECT_EQ(ActiveCameraReference::Camera(), &firstCamera);

    world().Destroy(first);
    Step();
    // The second camera is still there and enabled, yet it does not take over: losing the current
    // camera leaves none until one registers again.
    EXPECT_EQ(ActiveCameraReference::Camera(), nullptr) << "never a destroyed camera";
}

// Sets up a pop-up that lasts 0.7 seconds: 0.2 growing, 0.3 waiting and 0.2 shrinking. The step
// lengths in the tests are chosen against these times. The object starts inactive, so AnimateShow
// has to activate it.
class AnimatableTextTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        GameObject& o = world().CreateObject("combo");
        text = &o.AddComponent<AnimatableText>();
        text->showTime = 0.2f;
        text->showEase = tween::Ease::Linear;
        text->delay = 0.3f;
        text->hideTime = 0.2f;
        text->hideEase = tween::Ease::Linear;
        o.SetActive(false);
    }
    AnimatableText* text = nullptr;
};

TEST_F(AnimatableTextTest, PopsUpWaitsAndGoesAway) {
    text->AnimateShow();
    EXPECT_TRUE(text->gameObject().ActiveSelf());
    EXPECT_EQ(text->GetScaleX(), 0.0f);
    EXPECT_TRUE(text->IsAnimating());
    // 0.3 seconds falls inside the wait, which runs from 0.2 to 0.5, so the text is at full size.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(text->GetScaleX(), 1.0f);
    // 0.8 seconds in all, past the end at 0.7.
    StepSeconds(0.5f);
    EXPECT_FALSE(text->gameObject().ActiveSelf());
    EXPECT_FALSE(text->IsAnimating());
    EXPECT_FLOAT_EQ(text->GetScaleX(), 0.0f);
}

TEST_F(AnimatableTextTest, ShowingAgainRestartsFromZeroAndStillEndsInactive) {
    text->AnimateShow();
    StepSeconds(0.3f);
    text->AnimateShow();
    EXPECT_EQ(text->GetScaleX(), 0.0f);
    EXPECT_EQ(text->SequenceCount(), 1u) << "the old pop-up is gone";
    // The first pop-up would have ended at 0.7 seconds and it is now 0.8, so a surviving old
    // sequence would have switched the text off. The new one is only 0.5 seconds in.
    StepSeconds(0.5f);
    EXPECT_TRUE(text->gameObject().ActiveSelf()) << "the new pop-up runs its full length";
    // Brings the second pop-up to 0.8 seconds, past its own end.
    StepSeconds(0.3f);
    EXPECT_FALSE(text->gameObject().ActiveSelf());

    text->AnimateShow();
    // Hide takes effect at once, with no step and no shrinking, and ends the sequence that was
    // just started.
    text->Hide();
    EXPECT_FALSE(text->gameObject().ActiveSelf());
    EXPECT_FALSE(text->IsAnimating());
}

TEST_F(SceneEffectsTest, FogIsAppliedEachTimeTheGameStateIsEntered) {
    const FogSettings* shipped = SettingsAssetManager::GetSettingsAsset<FogSettings>();
    ASSERT_NE(shipped, nullptr);
    world().CreateObject("fog").AddComponent<FogManager>();
    // Puts the global fog back to its defaults, so values matching the shipped settings come from
    // the event and not from an earlier test.
    RenderSettings::Fog() = SceneFog{};
    GameEvents::EnterGameState.Call();
    // A reference to the global fog, not a copy, so the checks after the second event read the new
    // values through it.
    const SceneFog& fog = RenderSettings::Fog();
    EXPECT_EQ(fog.enabled, shipped->gameFog.isEnabled);
    EXPECT_EQ(fog.mode, shipped->gameFog.mode);
    EXPECT_EQ(fog.color, shipped->gameFog.color);
    EXPECT_EQ(fog.startDistance, shipped->gameFog.startDistance);
    EXPECT_EQ(fog.endDistance, shipped->gameFog.endDistance);

    // Fog switched off still carries the other values, for when it is switched on again.
    world().Destroy(*world().Find("fog"));
    Step();
    FogSettings off;
    // Filled by position: enabled, mode, start distance, end distance, density, color,
    // saveInEditor.
    off.gameFog = {false, FogMode::Exponential, 1.0f, 2.0f, 0.25f, {0.1f, 0.2f, 0.3f, 1.0f}, false};
    GameObject& other = world().CreateObject("fog off");
    // Kept inactive until settings points at the local values, so the manager does not become
    // active without them. The first manager is gone by now and cannot answer the next event with
    // the shipped fog.
    other.SetActive(false);
    other.AddComponent<FogManager>().settings = &off;
    other.SetActive(true);
    // Switched on beforehand, so that finding it off shows the manager wrote the switch.
    RenderSettings::Fog().enabled = true;
    GameEvents::EnterGameState.Call();
    EXPECT_FALSE(fog.enabled);
    EXPECT_EQ(fog.mode, FogMode::Exponential);
    EXPECT_EQ(fog.density, 0.25f);
    EXPECT_EQ(fog.startDistance, 1.0f);
    EXPECT_EQ(fog.endDistance, 2.0f);
    EXPECT_EQ(fog.color, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(SceneEffectsTest, CameraShakerReturnsToRestAtTheLevelReset) {
    GameObject& rig = world().CreateObject("camera rig");
    auto& shaker = rig.AddComponent<CameraShaker>();
    shaker.Shake({2.0f, glm::vec3(0.5f), 20, false});
    StepSeconds(0.3f);
    // The shake must still be running here, or the reset below would have nothing to interrupt.
    ASSERT_TRUE(shaker.ContainsSequence(CameraShaker::kShakeId));
    ASSERT_NE(shaker.GetLocalPosition(), glm::vec3(0.0f)) << "the shake moved the rig";

    GameEvents::AfterGenerationReset.Call();
    // Checked with no step in between: the rig is back at rest before the event call returns.
    EXPECT_EQ(shaker.GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(shaker.IsAnySequenceRunning());
    StepSeconds(0.3f);
    EXPECT_EQ(shaker.GetLocalPosition(), glm::vec3(0.0f)) << "the killed shake does not come back";
}

// One broken fog file and the complaint expected for it. The whole error line is compared, so the
// wording and the numbers in it have to match exactly.
struct FogFileCase {
    const char* name;
    const char* json;
    const char* message; // what the one line says after the file name
};

class FogSettingsFileTest : public ::testing::TestWithParam<FogFileCase> {};

TEST_P(FogSettingsFileTest, ABadFileIsRefusedWithFileFieldAndReason) {
    const FogFileCase& c = GetParam();
    SettingsReader reader("settings/FogSettings.json");
    FogSettings out;
    // Counts as refused if Read returns false or the reader has recorded a failure; the next line
    // then requires the message itself.
    EXPECT_FALSE(FogSettings::Read(ParseJson(c.json).value(), reader, out) && !reader.Failed());
    EXPECT_EQ(reader.Error(), std::string("settings/FogSettings.json: ") + c.message);
}

// Both macros rely on adjacent string literals being joined. WG_FOG_REST supplies valid values for
// every field but isEnabled and mode, so a case using it spells out only those two and its
// mistake.
#define WG_FOG(body) "{\"gameFog\": {" body "}}"
#define WG_FOG_REST "\"startDistance\": 1, \"endDistance\": 5, \"density\": 0.1, \"color\": [1, 1, 1, 1], \"saveInEditor\": false"

// Cases that break a distance, the density or the color write the fields out in full, because
// WG_FOG_REST already holds good values for them. EndBeforeStart uses 9 and 5, and the message
// quotes both numbers. MisspeltField still has the correct density from WG_FOG_REST, so only the
// unknown name is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, FogSettingsFileTest,
    ::testing::Values(
        FogFileCase{"NoConfig", "{}", "field \"gameFog\": is missing"},
        FogFileCase{"MissingSwitch", WG_FOG("\"mode\": \"Linear\", " WG_FOG_REST), "field \"gameFog.isEnabled\": is missing"},
        FogFileCase{"SwitchNotABoolean", WG_FOG("\"isEnabled\": 1, \"mode\": \"Linear\", " WG_FOG_REST),
                    "field \"gameFog.isEnabled\": must be true or false, not a number"},
        FogFileCase{"UnknownMode", WG_FOG("\"isEnabled\": true, \"mode\": \"Thick\", " WG_FOG_REST),
                    "field \"gameFog.mode\": \"Thick\" is not a fog mode (Linear, Exponential or ExponentialSquared)"},
        FogFileCase{"NegativeDensity",
                    WG_FOG("\"isEnabled\": true, \"mode\": \"Linear\", \"startDistance\": 1, \"endDistance\": 5, "
                           "\"density\": -1, \"color\": [1, 1, 1, 1], \"saveInEditor\": false"),
                    "field \"gameFog.density\": must not be negative (is -1)"},
        FogFileCase{"EndBeforeStart",
                    WG_FOG("\"isEnabled\": true, \"mode\": \"Linear\", \"startDistance\": 9, \"endDistance\": 5, "
                           "\"density\": 0, \"color\": [1, 1, 1, 1], \"saveInEditor\": false"),
                    "field \"gameFog.endDistance\": must not be less than startDistance (is 5, startDistance 9)"},
        FogFileCase{"ShortColor",
                    WG_FOG("\"isEnabled\": true, \"mode\": \"Linear\", \"startDistance\": 1, \"endDistance\": 5, "
                           "\"density\": 0, \"color\": [1, 1, 1], \"saveInEditor\": false"),
                    "field \"gameFog.color\": must be a list of four numbers [r, g, b, a]"},
        FogFileCase{"MisspeltField", WG_FOG("\"isEnabled\": true, \"mode\": \"Linear\", \"desnity\": 0, " WG_FOG_REST),
                    "field \"gameFog.desnity\": is not a known field"}),
    [](const ::testing::TestParamInfo<FogFileCase>& param) { return std::string(param.param.name); });

TEST(FogSettingsFile, ACompleteFileReadsEveryField) {
    FogSettings out;
    SettingsReader reader("FogSettings.json");
    // Start and end are both 0, which is allowed: the end may equal the start but not be less.
    const Json file = ParseJson(R"({"gameFog": {"isEnabled": true, "mode": "ExponentialSquared",
        "startDistance": 0, "endDistance": 0, "density": 0.05, "color": [0.5, 0.25, 0.5, 1], "saveInEditor": true}})").value();
    ASSERT_TRUE(FogSettings::Read(file, reader, out)) << reader.Error();
    EXPECT_TRUE(out.gameFog.isEnabled);
    EXPECT_EQ(out.gameFog.mode, FogMode::ExponentialSquared);
    EXPECT_EQ(out.gameFog.density, 0.05f);
    EXPECT_EQ(out.gameFog.color, glm::vec4(0.5f, 0.25f, 0.5f, 1.0f));
    EXPECT_TRUE(out.gameFog.saveInEditor);

    // A new reader, so the error can only come from this second read. The file differs from the
    // accepted one by a single erased field, which shows that saveInEditor is required and gets no
    // silent default.
    SettingsReader missing("FogSettings.json");
    Json without = file;
    without["gameFog"].Erase("saveInEditor");
    EXPECT_FALSE(FogSettings::Read(without, missing, out));
    EXPECT_EQ(missing.Error(), "FogSettings.json: field \"gameFog.saveInEditor\": is missing");
}

} // namespace
} // namespace wg
