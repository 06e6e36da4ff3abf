/*
 * Checks the behaviour that UI and scene objects share through Base: a registry of running
 * sequences, delayed calls, and reading or changing colour, size and transform. A typical test
 * creates an object, starts sequences on its Base, steps the world's frames and then looks at the
 * sequence handles, the registry and the animated value. Sequences belong to the behaviour that
 * started them, so they end when it is disabled or destroyed, even if they animate another object.
 * Several tests therefore keep the handle, which can still be asked for its state after the
 * sequence is gone.
 */
#include "game/ui/Base.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CustomFadeAll.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class BaseTest : public test::GameWorldTest {
protected:
    // The layer is set before the component is added, so the behaviour finds it in place from its
    // first moment. The time scale test depends on the layer.
    Base& Make(const std::string& name, int layer = 0) {
        GameObject& o = world().CreateObject(name);
        o.SetLayer(layer);
        return o.AddComponent<Base>();
    }
    // One second of growing, so a test can tell whether it advanced.
    static tween::SequenceHandle Grow(Base& b, float seconds = 1.0f) { return b.Sequence({b.Scale(2.0f, seconds)}); }
};

TEST_F(BaseTest, KillSequenceKillsEveryMatchAndOnlyThose) {
    Base& b = Make("button");
    const auto pulse1 = Grow(b).SetId("pulse");
    const auto press = Grow(b).SetId("press");
    const auto pulse2 = Grow(b).SetId("pulse");
    ASSERT_EQ(b.SequenceCount(), 3u);

    b.KillSequence("pulse", tween::KillMode::Stop);
    // Both sequences named "pulse" must end; a search that stopped at the first match would leave
    // pulse2 running and the count at 2.
    EXPECT_FALSE(pulse1.IsActive());
    EXPECT_FALSE(pulse2.IsActive());
    EXPECT_TRUE(press.IsPlaying());
    EXPECT_EQ(b.SequenceCount(), 1u);
    EXPECT_TRUE(b.ContainsSequence("press"));
    EXPECT_FALSE(b.ContainsSequence("pulse"));
    EXPECT_FALSE(b.ContainsSequence("Press")) << "ids are compared case-sensitively";
    // A few more frames show that the update loop copes with entries removed from the registry and
    // that the survivor still runs.
    Step(3);
    EXPECT_TRUE(press.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(BaseTest, KillWithCompleteAppliesTheEndAndRunsCallbacks) {
    Base& b = Make("coins");
    int finished = 0;
    b.Sequence({b.Scale(3.0f, 1.0f), b.OnFinish([&finished] { ++finished; })}).SetId("c.p");
    Step(2);
    // Two frames into a one-second growth the scale is far from 3, so the exact 3 below can come
    // only from the jump to the end. The finish callback runs within the same call.
    b.KillSequence("c.p", tween::KillMode::JumpToEnd);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(b.GetScaleX(), 3.0f);
    EXPECT_FALSE(b.IsAnySequenceRunning());
}

TEST_F(BaseTest, ContainsSequenceIgnoresUnnamedAndCompletedOnes) {
    Base& b = Make("panel");
    Grow(b, 0.1f); // no id
    Grow(b, 0.1f).SetId("shake");
    EXPECT_FALSE(b.ContainsSequence(""));
    EXPECT_TRUE(b.ContainsSequence("shake"));
    EXPECT_TRUE(b.IsAnySequenceRunning());

    // Three times the length of either sequence, so both have completed and left the registry
    // without a kill.
    StepSeconds(0.3f);
    EXPECT_FALSE(b.ContainsSequence("shake")) << "a completed sequence leaves the registry";
    EXPECT_FALSE(b.IsAnySequenceRunning());
    EXPECT_EQ(b.SequenceCount(), 0u);
}

TEST_F(BaseTest, PauseAndResumeById) {
    Base& b = Make("hud");
    const auto pulse = Grow(b).SetId("pulse");
    const auto other = Grow(b);
    // Pausing by id leaves the unnamed sequence playing; the calls without an id further down
    // reach both.
    b.PauseSequence("pulse");
    EXPECT_FALSE(pulse.IsPlaying());
    EXPECT_TRUE(other.IsPlaying());
    b.ResumeSequence("pulse");
    EXPECT_TRUE(pulse.IsPlaying());
    b.PauseSequences();
    EXPECT_FALSE(other.IsPlaying());
    b.ResumeSequences();
    EXPECT_TRUE(other.IsPlaying() && pulse.IsPlaying());
}

TEST_F(BaseTest, DisablingKillsEverySequenceWithoutCompleting) {
    Base& b = Make("screen");
    const auto a = Grow(b);
    const auto c = Grow(b).SetId("pulse");
    Step(10);
    // The scale part of the way through is kept for comparison: a kill that completed the sequence
    // would move it to 2, and a live one would go on growing.
    const float scale = b.GetScaleX();
    b.SetEnabled(false);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(b.SequenceCount(), 0u);
    Step(10);
    EXPECT_FLOAT_EQ(b.GetScaleX(), scale) << "killed without jumping to the end";
}

TEST_F(BaseTest, DeactivatedLoopIsNotRestartedOnReactivation) {
    Base& b = Make("pulse");
    const auto loop = b.Sequence({b.Scale(2.0f, 0.5f), b.Scale(1.0f, 0.5f)}).SetLoops(-1);
    Step(20);
    b.Deactivate();
    EXPECT_FALSE(loop.IsActive());
    const float scale = b.GetScaleX();
    // Reactivation brings back the object but not its sequences. The handle stays inactive and the
    // scale stays where deactivation left it, so code that wants a loop again must start it again.
    b.Activate();
    Step(20);
    EXPECT_FALSE(loop.IsActive());
    EXPECT_FALSE(b.IsAnySequenceRunning());
    EXPECT_FLOAT_EQ(b.GetScaleX(), scale);
}

TEST_F(BaseTest, UiLayerSequencesIgnoreTheTimeScale) {
    Base& ui = Make("ui", Base::kUILayer);
    Base& scene = Make("scene");
    world().Time().timeScale = 0.0f;
    Grow(ui);
    Grow(scene);
    // With the time scale at 0, the object on the UI layer grows past 1.4 while the scene object
    // stays at exactly 1. The bound is loose so that it does not depend on the exact frame in
    // which a sequence starts.
    Step(30);
    EXPECT_GT(ui.GetScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(scene.GetScaleX(), 1.0f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(ui.GetScaleX(), 2.0f);
    EXPECT_FALSE(ui.IsAnySequenceRunning());
    // Frozen time holds the scene sequence back but does not end it, so it stays in the registry.
    EXPECT_TRUE(scene.IsAnySequenceRunning());
}

TEST_F(BaseTest, DelaySequenceWithoutCallbackCompletes) {
    Base& b = Make("delay");
    int done = 0;
    const auto plain = b.DelaySequence(0.5f, nullptr);
    b.DelaySequence(0.5f, [&done] { ++done; });
    // The checks at 0.4 s and 0.6 s lie on either side of the 0.5 s delay, away from the frame in
    // which it ends.
    StepSeconds(0.4f);
    EXPECT_TRUE(plain.IsActive());
    EXPECT_EQ(done, 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(b.SequenceCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(BaseTest, DelayActionTiming) {
    Base& b = Make("delay");
    Step(1); // a real frame time, as in play
    int now = 0;
    int next = 0;
    b.DelayAction(-1.0f, [&now] { ++now; }, TimeClock::Unscaled);
    EXPECT_EQ(now, 1) << "a negative delay runs inside the call";
    b.DelayAction(0.0f, [&next] { ++next; }, TimeClock::Unscaled);
    EXPECT_EQ(next, 0) << "a zero delay waits for the next frame";
    Step(1);
    EXPECT_EQ(next, 1);

    int scaled = 0;
    int unscaled = 0;
    // The scale stays 0 to the end of the test. The last call is unscaled for that reason: on
    // scaled time it would not run anyway, and its zero count would prove nothing about
    // deactivation.
    world().Time().timeScale = 0.0f;
    b.DelayAction(0.1f, [&scaled] { ++scaled; }, TimeClock::Scaled);
    b.DelayAction(0.1f, [&unscaled] { ++unscaled; }, TimeClock::Unscaled);
    StepSeconds(0.5f);
    EXPECT_EQ(scaled, 0) << "scaled time is frozen";
    EXPECT_EQ(unscaled, 1);

    int stopped = 0;
    b.DelayAction(0.1f, [&stopped] { ++stopped; }, TimeClock::Unscaled);
    b.Deactivate();
    StepSeconds(0.5f);
    EXPECT_EQ(stopped, 0) << "deactivation stops the call";
}

TEST_F(BaseTest, TweenOfADestroyedObjectIsKilledNotRun) {
    Base& host = Make("host");
    GameObject& victim = world().CreateObject("victim");
    Base& target = victim.AddComponent<Base>();
    // Registered on the host, animating the victim: the victim's death must not reach its transform.
    const auto s = host.Sequence({target.Scale(2.0f, 1.0f), host.Delay(0.5f)});
    Step(5);
    world().Destroy(victim);
    Step(1);
    EXPECT_TRUE(s.IsActive()) << "the sequence carries on without the dead tween";
    // Longer than the two parts added together, 1.0 s and 0.5 s, so the sequence must have
    // finished even though its first tween lost its target.
    StepSeconds(1.6f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(host.SequenceCount(), 0u);
}

TEST_F(BaseTest, SequencesOfAnInactiveBehaviourDieWithIt) {
    GameObject& o = world().CreateObject("sleeper");
    o.SetActive(false);
    Base& b = o.AddComponent<Base>(); // never woken, so never disabled
    const auto s = Grow(b);
    // No disable comes before this destruction, so the clean-up tested above for disabled
    // behaviours cannot be what kills the sequence.
    world().Destroy(o);
    Step(2);
    EXPECT_FALSE(s.IsActive());
    Step(60); // would call back into the freed behaviour if the sequence survived
}

TEST_F(BaseTest, FadeFollowsGraphicThenSpriteThenMaterial) {
    GameObject& withImage = world().CreateObject("image");
    withImage.AddComponent<ui::RectTransform>();
    auto& image = withImage.AddComponent<ui::Image>();
    withImage.AddComponent<SpriteRenderer>(); // the UI graphic comes first
    Base& bi = withImage.AddComponent<Base>();

    GameObject& withSprite = world().CreateObject("sprite");
    auto& sprite = withSprite.AddComponent<SpriteRenderer>();
    Base& bs = withSprite.AddComponent<Base>();

    GameObject& withMesh = world().CreateObject("mesh");
    auto& mesh = withMesh.AddComponent<MeshRenderer>();
    mesh.sharedMaterial = std::make_shared<Material>("jelly");
    mesh.sharedMaterial->SetColor(glm::vec4(1.0f));
    const MaterialPtr shared = mesh.sharedMaterial;
    Base& bm = withMesh.AddComponent<Base>();

    // The three targets differ, 0, 0.25 and 0.5, so a fade that reached the wrong component would
    // show in the numbers.
    bi.Sequence({bi.Fade(0.0f, 0.5f)});
    bs.Sequence({bs.Fade(0.25f, 0.5f)});
    bm.Sequence({bm.Fade(0.5f, 0.5f)});
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(image.color.w, 0.0f);
    EXPECT_FLOAT_EQ(sprite.color.w, 0.25f);
    // The mesh reads 0.5 while the shared material keeps 1, so the fade works on a material of the
    // object's own.
    EXPECT_FLOAT_EQ(bm.GetFade(), 0.5f);
    EXPECT_FLOAT_EQ(shared->Color().w, 1.0f) << "the shared material is left alone";
    EXPECT_FLOAT_EQ(withImage.GetComponent<SpriteRenderer>()->color.w, 1.0f);

    Base& bare = Make("bare");
    // With nothing to fade the factory returns a null tween and logs the object's name.
    EXPECT_TRUE(bare.Fade(0.0f, 1.0f).IsNull());
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Fade is not implemented for bare"), 1u) << log.Joined();
}

TEST_F(BaseTest, SetColorRGBKeepsAlphaAndSetFadeKeepsColour) {
    GameObject& o = world().CreateObject("label");
    o.AddComponent<ui::RectTransform>();
    auto& text = o.AddComponent<ui::Text>();
    Base& b = o.AddComponent<Base>();
    text.color = {0.1f, 0.2f, 0.3f, 0.4f};
    b.SetColorRGB({1.0f, 1.0f, 1.0f, 1.0f});
    // The alpha of 1 passed in is ignored and the label keeps its 0.4.
    EXPECT_EQ(text.color, glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
    b.SetFade(0.9f);
    EXPECT_EQ(text.color, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
}

TEST_F(BaseTest, PreferredWidthOfAnImageIsItsRectangle) {
    GameObject& o = world().CreateObject("icon");
    auto& rect = o.AddComponent<ui::RectTransform>();
    rect.SetSizeDelta({80.0f, 40.0f});
    o.AddComponent<ui::Image>();
    Base& b = o.AddComponent<Base>();
    EXPECT_FLOAT_EQ(b.GetPreferredWidth(), 80.0f);
    EXPECT_FLOAT_EQ(b.GetPreferredHeight(), 40.0f);

    GameObject& t = world().CreateObject("label");
    // The rectangle is made far larger than two digits need, so an answer taken from it could not
    // be mistaken for the text's own width.
    t.AddComponent<ui::RectTransform>().SetSizeDelta({500.0f, 500.0f});
    auto& text = t.AddComponent<ui::Text>();
    text.text = "12";
    Base& bt = t.AddComponent<Base>();
    EXPECT_FLOAT_EQ(bt.GetPreferredWidth(), text.PreferredWidth()) << "a text answers with its own size";
}

TEST_F(BaseTest, FadeAllUsesCustomFadeMarkers) {
    GameObject& root = world().CreateObject("screen");
    root.AddComponent<ui::RectTransform>();
    auto& back = root.AddComponent<ui::Image>();
    Base& b = root.AddComponent<Base>();
    GameObject& child = world().CreateObject("shade", &root.transform());
    child.AddComponent<ui::RectTransform>();
    auto& shade = child.AddComponent<ui::Image>();
    // The alpha must be set before the marker is added, since the marker takes it as the full
    // opacity of this object.
    shade.color.w = 0.6f;
    child.AddComponent<CustomFadeAll>(); // remembers 0.6 when it wakes

    b.SetFadeAll(0.0f);
    EXPECT_FLOAT_EQ(back.color.w, 0.0f);
    EXPECT_FLOAT_EQ(shade.color.w, 0.0f);

    int done = 0;
    b.FadeAll(1.0f, 0.3f, tween::Ease::OutQuad, [&done] { ++done; });
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(back.color.w, 1.0f);
    // For a marked object a fade to 1 means its remembered 0.6, while the unmarked background goes
    // to a plain 1.
    EXPECT_FLOAT_EQ(shade.color.w, 0.6f);
    EXPECT_EQ(done, 1);

    b.SetFadeAllWithCustomFade(0.2f);
    // Here 0.2 applies to the unmarked background alone; the marked shade stands at its remembered
    // 0.6, not at 0.2 or a share of it.
    EXPECT_FLOAT_EQ(back.color.w, 0.2f);
    EXPECT_FLOAT_EQ(shade.color.w, 0.6f);
}

TEST_F(BaseTest, FactoriesReachTheirTargets) {
    Base& b = Make("mover");
    b.SetRotation(glm::vec3(10.0f, 20.0f, 0.0f));
    // Move takes y to 2 and MoveLocalY then sets it to 5; without a parent both write the same
    // coordinate. That is why the world position is checked on x and z only, and y through the
    // local position.
    b.Sequence({b.Move({1.0f, 2.0f, 3.0f}, 0.2f), b.RotateZ(90.0f, 0.2f), b.MoveLocalY(5.0f, 0.2f), b.ScaleZ(4.0f, 0.2f)});
    StepSeconds(1.0f);
    EXPECT_NEAR(b.GetPositionX(), 1.0f, 1e-5f);
    EXPECT_NEAR(b.GetPositionZ(), 3.0f, 1e-5f);
    EXPECT_NEAR(b.GetLocalPositionY(), 5.0f, 1e-5f);
    EXPECT_NEAR(b.GetRotationZ(), 90.0f, 1e-3f);
    EXPECT_NEAR(b.GetRotationX(), 10.0f, 1e-3f) << "RotateZ keeps the other angles";
    EXPECT_EQ(b.GetScale(), glm::vec3(1.0f, 1.0f, 4.0f));
}

} // namespace
} // namespace wg
