/*
 * Exercises how a jelly shows its rocket booster, from the growing model through the height squash
 * near a slide's bounds to the flight and the burst at the target. The scene tests copy one jelly
 * template, arm the copy with MakeReadyForUse, then send slide notices, Use or ClearBooster and
 * read the model back through SpawnedBombView. Arming comes before the model is read, because that
 * is what makes the view spawn it. Two further tests call the static height and rotation functions
 * directly and need no world.
 */
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/AutoDestroyableParticle.h"
#include "game/presentation/BoosterRocketAnimator.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "game/presentation/JellyBoosterRocketView.h"
#include "game/presentation/JellyTemplates.h"
#include "game/presentation/JellyView.h"
#include "game/flow/GameEvents.h"
#include "game/presentation/PresentationSettings.h"
#include "tests/support/WorldFixture.h"

namespace wg::test {
namespace {

// Hands out one fixed target.
class FixedTarget final : public IBoosterMergeState {
public:
    explicit FixedTarget(JellyView* t) : target(t) {}
    // Both arguments are ignored, so a test decides the target by itself. The pointer is not
    // owned: the target jelly has to outlive the flight.
    JellyView* UseRocketBooster(JellyColorType, float) override { return target; }
    JellyView* target;
};

// Jellies made from the game's own templates, standing free in the scene (no block).
class RocketViewTest : public WorldTest {
protected:
    // The base set-up runs first because the templates are built in its world. A failed assertion
    // here makes gtest skip the test body, so tests can use both pointers without checking them.
    void SetUp() override {
        WorldTest::SetUp();
        settings = SettingsAssetManager::GetSettingsAsset<PresentationSettings>();
        ASSERT_NE(settings, nullptr);
        GameObject& rocket = JellyTemplates::CreateRocketModel(world(), *settings);
        jellyTemplate = &JellyTemplates::CreateJelly(world(), *settings, 1.0f, &rocket);
    }

    // Overrides the slide values on the copy, so expected heights are round numbers whatever the
    // settings asset holds: full height one unit from a bound, zero at it. The template itself
    // stays unchanged.
    JellyView& SpawnJelly(glm::vec3 position, Transform* parent = nullptr) {
        GameObject& copy = world().Instantiate(*jellyTemplate, parent);
        copy.transform().SetPosition(position);
        JellyView& jelly = *copy.GetComponent<JellyView>();
        RocketView(jelly).slideDistanceToScale = 1.0f;
        RocketView(jelly).slideScale = 0.0f;
        return jelly;
    }
    static JellyBoosterRocketView& RocketView(JellyView& jelly) {
        return *jelly.gameObject().GetComponent<JellyBoosterRocketView>();
    }
    static JellyBoosterRocket& Rocket(JellyView& jelly) { return *jelly.FindBooster<JellyBoosterRocket>(); }
    // The cast is there because the search goes through the fixture's non-const world().
    std::size_t Bursts() const {
        return const_cast<RocketViewTest*>(this)->world().FindObjectsOfType<AutoDestroyableParticle>().size();
    }

    PresentationSettings* settings = nullptr;
    GameObject* jellyTemplate = nullptr;
};

// ----------------------------------------------------------------------------- squash

struct SquashCase {
    // Coordinate along the sliding axis: x for the jelly in a row, z for the one in a column.
    float position;
    float height;
};

class RocketSquash : public RocketViewTest, public ::testing::WithParamInterface<SquashCase> {};

// Squash span 1, height 0 at a bound, bounds -3 and 3, on both axes.
TEST_P(RocketSquash, ShrinksLinearlyWithinTheSpanOfABound) {
    const SquashCase& c = GetParam();
    JellyView& horizontal = SpawnJelly({c.position, 0.0f, 0.0f});
    JellyView& vertical = SpawnJelly({0.0f, 0.0f, c.position});
    // A null merge state will do here, since these rockets are armed but never used.
    for (JellyView* jelly : {&horizontal, &vertical}) Rocket(*jelly).MakeReadyForUse(nullptr);
    SlideBounds rowBounds;
    rowBounds.Left = -3.0f;
    rowBounds.Right = 3.0f;
    SlideBounds columnBounds;
    columnBounds.Bottom = -3.0f;
    columnBounds.Top = 3.0f;
    horizontal.OnStartSlideHorizontally(rowBounds);
    vertical.OnStartSlideVertically(columnBounds);
    Step(2);
    for (JellyView* jelly : {&horizontal, &vertical}) {
        BoosterRocketAnimator* model = RocketView(*jelly).SpawnedBombView();
        ASSERT_NE(model, nullptr);
        EXPECT_NEAR(model->HeightFactor(), c.height, 1e-5f) << "at " << c.position;
        EXPECT_NEAR(model->SizeFactor(), 1.0f, 1e-5f) << "only the height is squashed";
    }
}

// Height is the distance to the nearer bound divided by the span of 1, clamped to 0..1. At 2.5 the
// distance to 3 is 0.5, giving 0.5; at 2.0 it is exactly one span, so still full height. 4 and -5
// lie past the bounds and must give 0, not a negative height.
INSTANTIATE_TEST_SUITE_P(JellyBoosterRocketView, RocketSquash,
                         ::testing::Values(SquashCase{0.0f, 1.0f}, SquashCase{2.0f, 1.0f}, SquashCase{2.5f, 0.5f},
                                           SquashCase{3.0f, 0.0f}, SquashCase{4.0f, 0.0f}, SquashCase{-2.5f, 0.5f},
                                           SquashCase{-3.0f, 0.0f}, SquashCase{-5.0f, 0.0f}));

// With a span of zero, dividing distance by span would be 0/0 at the bound, hence the finite
// check. Negative spans must behave the same as zero. The slide scale is 0.25 so that returning it
// cannot be confused with a plain zero.
TEST(JellyBoosterRocketViewHeight, ZeroSpanIsFullInsideAndSlideScaleAtOrBeyondABound) {
    struct Row {
        float p;
        float distance;
        float expected;
    };
    const Row rows[] = {{0.0f, 0.0f, 1.0f},   {2.99f, 0.0f, 1.0f}, {3.0f, 0.0f, 0.25f}, {3.5f, 0.0f, 0.25f},
                        {-3.0f, 0.0f, 0.25f}, {-4.0f, 0.0f, 0.25f}, {0.0f, -1.0f, 1.0f}, {3.0f, -1.0f, 0.25f}};
    for (const Row& row : rows) {
        const float h = JellyBoosterRocketView::CalculateSlideHeight(row.p, -3.0f, 3.0f, row.distance, 0.25f);
        EXPECT_TRUE(std::isfinite(h));
        EXPECT_FLOAT_EQ(h, row.expected) << "p " << row.p << " distance " << row.distance;
    }
}

TEST(BoosterRocketAnimatorTurn, AMotionlessStepKeepsTheRotation) {
    // A zero movement has no direction to normalise, so the current rotation must come back
    // exactly, which is why the comparison has no tolerance.
    const glm::quat current = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f)));
    const glm::quat kept = BoosterRocketAnimator::RotationAlong(glm::vec3(0.0f), current);
    EXPECT_EQ(kept, current);
    // Straight down is half a turn, not a NaN.
    const glm::quat down = BoosterRocketAnimator::RotationAlong({0.0f, -2.0f, 0.0f}, current);
    // The model's nose is its local +Y axis. Straight down is the exact opposite, where the cross
    // product of the two directions is zero and gives no axis to turn about.
    const glm::vec3 nose = down * glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(nose.y, -1.0f, 1e-5f);
    const glm::vec3 along = BoosterRocketAnimator::RotationAlong({3.0f, 0.0f, 0.0f}, current) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(along.x, 1.0f, 1e-5f);
}

TEST_F(RocketViewTest, FinishingTheSlideStopsTheSquashAndKeepsTheLastHeight) {
    JellyView& jelly = SpawnJelly({2.5f, 0.0f, 0.0f});
    Rocket(jelly).MakeReadyForUse(nullptr);
    SlideBounds bounds;
    bounds.Left = -3.0f;
    bounds.Right = 3.0f;
    jelly.OnStartSlideHorizontally(bounds);
    Step();
    jelly.OnFinishSlideHorizontally();
    EXPECT_FALSE(RocketView(jelly).IsTrackingSlide());
    // At x = 0 a tracked jelly would be back at full height 1. Staying at 0.5, the value for x =
    // 2.5, shows that the position is no longer read.
    jelly.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Step(2);
    EXPECT_NEAR(RocketView(jelly).SpawnedBombView()->HeightFactor(), 0.5f, 1e-5f);
}

// ----------------------------------------------------------------------------- showing

TEST_F(RocketViewTest, ArmingGrowsTheModelFromNothingAndASlideStartSetsItToFullSize) {
    JellyView& jelly = SpawnJelly({0.0f, 0.0f, 0.0f});
    Rocket(jelly).MakeReadyForUse(nullptr);
    BoosterRocketAnimator* model = RocketView(jelly).SpawnedBombView();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().Parent(), JellyTemplates::FindChild(jelly.transform(), JellyTemplates::kBombParentName));
    // Read before any step: the size has to be zero as soon as the rocket is armed, or the model
    // would flash up at full size.
    EXPECT_FLOAT_EQ(model->SizeFactor(), 0.0f);
    StepSeconds(0.1f);
    EXPECT_GT(model->SizeFactor(), 0.2f);
    EXPECT_LT(model->SizeFactor(), 0.8f);

    // The portal copy's case: its start-slide notice arrives while it is still growing.
    SlideBounds bounds;
    bounds.Left = -3.0f;
    bounds.Right = 3.0f;
    jelly.OnStartSlideHorizontally(bounds);
    // No step runs between the notice and this check, so the jump to full size must happen inside
    // the call. The growth sequence must also be gone, or it could go on writing smaller sizes.
    EXPECT_FLOAT_EQ(model->SizeFactor(), 1.0f);
    EXPECT_FALSE(model->ContainsSequence(BoosterRocketAnimator::ScaleSequenceID));
    EXPECT_TRUE(RocketView(jelly).IsTrackingSlide());
}

// A copy armed before its rocket view woke (a portal copy in its first frame) shows the rocket.
TEST_F(RocketViewTest, RocketArmedBeforeTheViewWokeIsShownAtOnce) {
    GameObject& holder = world().CreateObject("Holder");
    // Components copied under an inactive parent do not wake until the parent is activated, so
    // both the arming and the slide notice below arrive before the view can react.
    holder.SetActive(false);
    GameObject& copy = world().Instantiate(*jellyTemplate, &holder.transform());
    JellyView& jelly = *copy.GetComponent<JellyView>();
    SlideBounds bounds;
    bounds.Left = -3.0f;
    bounds.Right = 3.0f;
    Rocket(jelly).MakeReadyForUse(nullptr);
    jelly.OnStartSlideHorizontally(bounds);
    holder.SetActive(true);

    // Still no step: on waking, the view has to catch up with both earlier calls, spawning the
    // model, skipping its growth because a slide has started, and tracking that slide.
    BoosterRocketAnimator* model = RocketView(jelly).SpawnedBombView();
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->SizeFactor(), 1.0f);
    EXPECT_TRUE(RocketView(jelly).IsTrackingSlide());
}

TEST_F(RocketViewTest, ClearingAReadyRocketDestroysItsModelAtOnceWithoutABurst) {
    JellyView& jelly = SpawnJelly({0.0f, 0.0f, 0.0f});
    Rocket(jelly).MakeReadyForUse(nullptr);
    Step();
    // A reference is kept rather than a pointer because the model is gone after the next step,
    // while the reference can still be asked whether it is alive.
    const ObjectRef model = RocketView(jelly).SpawnedBombView()->GetObjectRef();
    Rocket(jelly).ClearBooster();
    EXPECT_EQ(RocketView(jelly).SpawnedBombView(), nullptr);
    // Destruction is deferred: the view drops the model at once, but the object still resolves,
    // marked for destruction, until the next step.
    ASSERT_NE(model.Get(), nullptr);
    EXPECT_TRUE(model.Get()->IsDestroyRequested());
    Step();
    EXPECT_FALSE(model.IsAlive());
    EXPECT_EQ(Bursts(), 0u);
}

// ----------------------------------------------------------------------------- flight

TEST_F(RocketViewTest, UsedRocketFliesToTheMatchingSpotOnItsTargetAndBurstsThere) {
    JellyView& jelly = SpawnJelly({0.0f, 0.0f, 0.0f});
    JellyView& target = SpawnJelly({4.0f, 0.0f, -2.0f});
    FixedTarget merge(&target);
    Rocket(jelly).MakeReadyForUse(&merge);
    StepSeconds(0.3f);
    BoosterRocketAnimator* model = RocketView(jelly).SpawnedBombView();
    ASSERT_NE(model, nullptr);
    const ObjectRef modelRef = model->GetObjectRef();
    const glm::vec3 start = model->GetPosition();
    // The model keeps its offset from its own jelly and ends 0.5 higher. With an offset o, the end
    // is (4, 0.5, -2) + o. It is worked out before Use, while the model still rides the jelly.
    const glm::vec3 end = target.transform().Position() + (start - jelly.transform().Position()) + glm::vec3(0, 0.5f, 0);

    Rocket(jelly).Use();
    // Use must detach the model, otherwise clearing the jelly below would take the flying rocket
    // with it.
    EXPECT_EQ(model->transform().Parent(), nullptr);
    // The jelly is reused at once; the flight is not its model any more.
    Rocket(jelly).ClearBooster();
    // At 60% of the flight the model is still in the air. A straight path could never rise above
    // the higher of its two ends.
    StepSeconds(0.6f * SettingsAssetManager::GetSettingsAsset<PresentationSettings>()->rocketModelTemplate.flyDuration);
    ASSERT_TRUE(modelRef.IsAlive());
    const glm::vec3 mid = model->GetPosition();
    EXPECT_GT(mid.y, std::max(start.y, end.y)) << "an arc, not a line";
    const glm::vec3 nose = model->GetRotation() * glm::vec3(0, 1, 0);
    // A loose bound: a dot product of 0.3 allows about 72 degrees between nose and path, leaving
    // room for the tilt of the arc.
    EXPECT_GT(glm::dot(nose, glm::normalize(end - start)), 0.3f) << "the nose points along the flight";

    // Covers the remaining 40% of the flight as long as flyDuration is at most 1.25 seconds; a
    // longer setting needs a longer wait here.
    StepSeconds(0.5f);
    EXPECT_FALSE(modelRef.IsAlive());
    const auto bursts = world().FindObjectsOfType<AutoDestroyableParticle>();
    ASSERT_EQ(bursts.size(), 1u);
    const glm::vec3 at = bursts.front()->transform().Position();
    EXPECT_NEAR(glm::distance(at, end), 0.0f, 1e-3f);
}

TEST_F(RocketViewTest, RocketInFlightWhenTheLevelResetsGoesWithoutABurst) {
    JellyView& jelly = SpawnJelly({0.0f, 0.0f, 0.0f});
    JellyView& target = SpawnJelly({4.0f, 0.0f, -2.0f});
    // Armed like the first jelly but never used, so its model must survive the reset.
    JellyView& riding = SpawnJelly({-4.0f, 0.0f, 0.0f});
    FixedTarget merge(&target);
    Rocket(jelly).MakeReadyForUse(&merge);
    Rocket(riding).MakeReadyForUse(&merge);
    StepSeconds(0.3f);
    const ObjectRef flying = RocketView(jelly).SpawnedBombView()->GetObjectRef();
    const ObjectRef stays = RocketView(riding).SpawnedBombView()->GetObjectRef();
    Rocket(jelly).Use();
    StepSeconds(0.3f);

    GameEvents::BeforeGenerationReset.Call();
    Step();
    EXPECT_FALSE(flying.IsAlive());
    EXPECT_TRUE(stays.IsAlive()) << "a model still riding its jelly is the jelly's business";
    // Keeps stepping after the reset so that a burst arriving late would be counted too.
    StepSeconds(1.0f);
    EXPECT_EQ(Bursts(), 0u);
}

} // namespace
} // namespace wg::test
