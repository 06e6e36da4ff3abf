// The merge phase: batches with their delays, the end of the phase, the merge and fly points, and
// the double-merge guard.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/board/IGoalCounterLookup.h"
#include "game/presentation/ActiveCameraReference.h"
#include "tests/game/board/PlayFixture.h"

namespace wg::test::play {
namespace {

using StateKind = JellyBlocksController::StateKind;
using StateMergeBlocks = JellyBlocksController::StateMergeBlocks;

class MergeTest : public PlayTest {
protected:
    StateMergeBlocks& StartState() const { return *board->GetState<StateMergeBlocks>(StateKind::MergeBlocksCheckOnStart); }

    // Frames until the board has left `kind`; the game time then, or negative.
    double PlayWhileState(StateKind kind, float dt = 1.0f / 60.0f, float seconds = 10.0f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            Step(1, dt);
            if (board->CurrentStateKind() != kind) return world().Time().time;
        }
        return -1.0;
    }
};

// Row 0 holds a red batch of three, column 3 one of two; nothing else pairs.
const std::vector<std::string> kTwoBatches = {"rrrg", "gbgr", "bgbr"};

TEST_F(MergeTest, TwoBatchesStartWithTheirDelaysAndThePhaseEndsAfterTheLastFinish) {
    BuildPlayBoard(kTwoBatches);
    const double start = world().Time().time;
    const double boosters = PlayWhileState(StateKind::MergeBlocksCheckOnStart);
    ASSERT_GT(boosters, 0.0);

    // Waits are checked once per frame and a merge shows on the frame after it starts.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(events.TimeOf("reach red 3") - start, 0.2, 3 * frame);
    EXPECT_NEAR(events.TimeOf("reach red 2") - events.TimeOf("reach red 3"), 0.1, 2 * frame);
    // No counter: fly, then shrink.
    EXPECT_NEAR(events.TimeOf("merged red 3") - events.TimeOf("reach red 3"), 0.4, 2 * frame);
    EXPECT_NEAR(events.TimeOf("merged red 2") - events.TimeOf("reach red 2"), 0.4, 2 * frame);
    EXPECT_NEAR(boosters - events.TimeOf("merged red 2"), 0.3, 2 * frame);
    EXPECT_EQ(events.Texts(),
              (std::vector<std::string>{"reach red 3", "reach red 2", "merged red 3", "merged red 2"}));
    EXPECT_EQ(StartState().targetMergesCount, 5);
    EXPECT_EQ(StartState().currentMergesCount, 5);
    ASSERT_TRUE(PlayUntilReady());
}

// With batches further apart than a merge lasts, every merge started so far finishes before the
// next batch starts; the phase must still wait for the last batch.
TEST_F(MergeTest, PhaseWaitsForEveryBatchWhenBatchesAreFurtherApartThanAMerge) {
    gameSettings->jellySettings.DelayBetweenMerge = 2.0f;
    BuildPlayBoard(kTwoBatches);
    const double boosters = PlayWhileState(StateKind::MergeBlocksCheckOnStart);
    ASSERT_GT(boosters, 0.0);
    EXPECT_EQ(events.Texts(),
              (std::vector<std::string>{"reach red 3", "merged red 3", "reach red 2", "merged red 2"}));
    EXPECT_NEAR(boosters - events.TimeOf("merged red 2"), 0.3, 2.0 / 60.0);
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(events.Count("ready"), 1);
}

TEST_F(MergeTest, EmptyBatchListGoesOnAtOnce) {
    BuildPlayBoard({"rgb"});
    // The start check found nothing and passed through boosters to the extension wait at once.
    EXPECT_EQ(board->CurrentStateKind(), StateKind::ExtendBlocks);
    EXPECT_EQ(StartState().targetMergesCount, 0);
}

// Pairs found in this order: {A,D}, {C,F}, then D-E and E-F join the first and bridge to the
// second. Merged as one batch, each jelly once.
TEST_F(MergeTest, OverlappingBatchesMergeAsOneCountingEachJellyOnce) {
    BuildPlayBoard({"rgr", "rrr", "gbg"});
    ASSERT_TRUE(PlayUntilReady());
    EXPECT_EQ(events.Texts(), (std::vector<std::string>{"reach red 5", "merged red 5", "ready"}));
    EXPECT_FALSE(log.Contains("several times"));
}

// Hand-made batches that share a jelly, as a faulty detection could produce.
TEST_F(MergeTest, JellyListedInTwoBatchesMergesOnceAndIsReported) {
    gameSettings->jellySettings.DelayBeforeMerge = 100.0f; // the phase's own batches wait
    BuildPlayBoard({"rbrbryy", "gygygbp"});
    ASSERT_EQ(board->CurrentStateKind(), StateKind::MergeBlocksCheckOnStart);
    StateMergeBlocks& state = StartState();
    JellyView* r1 = JellyAt(0, 0, 0, 0);
    JellyView* r2 = JellyAt(2, 0, 0, 0);
    JellyView* r3 = JellyAt(4, 0, 0, 0);
    const JellyBlocksController::MergeBatches batches = {JellyViewMergeBatch{r1, r2}, JellyViewMergeBatch{r2, r3}};

    state.MergeJellyViewsInBatch(batches, 0);
    state.MergeJellyViewsInBatch(batches, 1);
    EXPECT_TRUE(log.Contains("Try to merge " + r2->gameObject().Name() + " several times."));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "several times"), 1);
    EXPECT_EQ(state.targetMergesCount, 3);
    StepSeconds(1.0f);
    EXPECT_EQ(events.Texts(), (std::vector<std::string>{"reach red 2", "reach red 1", "merged red 2", "merged red 1"}));
    EXPECT_EQ(state.currentMergesCount, 3);
    // The phase's own list has not started: it may not end.
    EXPECT_EQ(board->CurrentStateKind(), StateKind::MergeBlocksCheckOnStart);
    board->Clear();
}

TEST_F(MergeTest, MergePointIsTwoAboveTheAverage) {
    BuildPlayBoard({"rgb"});
    std::vector<JellyView*> jellies = {JellyAt(0, 0, 0, 0), JellyAt(1, 0, 0, 0), JellyAt(2, 0, 0, 0)};
    jellies[0]->SetPosition({0, 0, 0});
    jellies[1]->SetPosition({1, 0, 0});
    jellies[2]->SetPosition({2, 0, 3});
    const glm::vec3 point = StateMergeBlocks::CalculateMergePoint(jellies);
    EXPECT_NEAR(point.x, 1.0f, 1e-5f);
    EXPECT_NEAR(point.y, 2.0f, 1e-5f);
    EXPECT_NEAR(point.z, 1.0f, 1e-5f);
    EXPECT_EQ(StateMergeBlocks::CalculateMergePoint({}), glm::vec3(0.0f));
}

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 flyPoint;
};

class FlyPointOnRayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(FlyPointOnRayTest, MeetsThePlaneOrGivesZero) {
    const glm::vec3 point = StateMergeBlocks::FindFlyPointOnRay(Ray(GetParam().origin, GetParam().direction));
    EXPECT_NEAR(point.x, GetParam().flyPoint.x, 1e-4f);
    EXPECT_NEAR(point.y, GetParam().flyPoint.y, 1e-4f);
    EXPECT_NEAR(point.z, GetParam().flyPoint.z, 1e-4f);
    EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z));
}

INSTANTIATE_TEST_SUITE_P(
    Rays, FlyPointOnRayTest,
    ::testing::Values(RayCase{"DownAndForward", {0, 10, -10}, {0, -1, 1}, {0, 1.3f, -1.3f}},
                      RayCase{"ParallelToPlane", {0, 10, -10}, {0, 0, 1}, {0, 0, 0}},
                      RayCase{"PointingAway", {0, 10, -10}, {0, 1, 1}, {0, 0, 0}},
                      RayCase{"ZeroDirection", {0, 10, -10}, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

struct FakeCounters final : IGoalCounterLookup {
    ui::RectTransform* FindGoalTransformOfColorType(JellyColorType colorType) const override {
        return colorType == JellyColorType::red ? red : nullptr;
    }
    ui::RectTransform* red = nullptr;
};

class FlyPointTest : public MergeTest {
protected:
    void SetUp() override {
        MergeTest::SetUp();
        if (HasFatalFailure()) return;
        BuildPlayBoard({"rgb"});
        GameObject& counterObject = world().CreateObject("RedCounter");
        counter = &counterObject.AddComponent<ui::RectTransform>();
        counterObject.transform().SetPosition(
            {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f, 0.0f});
        counters.red = counter;
    }

    void TearDown() override {
        if (board) board->gameScreen = nullptr;
        MergeTest::TearDown();
    }

    Camera& MakeCamera(glm::vec3 position, glm::quat rotation, bool orthographic) {
        GameObject& object = world().CreateObject("Camera");
        object.SetActive(false);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = orthographic;
        object.AddComponent<ActiveCameraReference>();
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        object.SetActive(true);
        return camera;
    }

    StateMergeBlocks& State() const { return *board->GetState<StateMergeBlocks>(StateKind::MergeBlocks); }

    ui::RectTransform* counter = nullptr;
    FakeCounters counters;
};

TEST_F(FlyPointTest, PerspectiveCameraCutsTheCounterRayWithTheFlyPlane) {
    Camera& camera = MakeCamera({0, 10, -10}, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), false);
    ASSERT_NEAR(glm::dot(camera.transform().Forward(), glm::normalize(glm::vec3(0, -1, 1))), 1.0f, 1e-5f);
    board->gameScreen = &counters;
    const glm::vec3 point = State().FindFlyPoint(JellyColorType::red);
    EXPECT_NEAR(point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(point.y, 1.3f, 1e-3f);
    EXPECT_NEAR(point.z, -1.3f, 1e-3f);
}

TEST_F(FlyPointTest, OrthographicCameraMapsTheCounterAndFliesAtHeightTwo) {
    Camera& camera = MakeCamera({3, 10, 4}, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)), true);
    board->gameScreen = &counters;
    const glm::vec3 expected = camera.ScreenToWorldPoint(counter->transform().Position());
    const glm::vec3 point = State().FindFlyPoint(JellyColorType::red);
    EXPECT_NEAR(point.x, expected.x, 1e-4f);
    EXPECT_NEAR(point.y, 2.0f, 1e-5f);
    EXPECT_NEAR(point.z, expected.z, 1e-4f);
    EXPECT_NEAR(point.x, 3.0f, 1e-3f); // the screen centre is below the camera
    EXPECT_NEAR(point.z, 4.0f, 1e-3f);
}

TEST_F(FlyPointTest, NoCounterNoScreenOrNoCameraGivesZero) {
    const glm::vec3 zero(0.0f);
    // No in-game screen: the board's screen is empty until one is injected.
    MakeCamera({0, 10, -10}, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), false);
    EXPECT_EQ(State().FindFlyPoint(JellyColorType::red), zero);
    board->gameScreen = &counters;
    EXPECT_EQ(State().FindFlyPoint(JellyColorType::blue), zero) << "no goal of that colour";
    // A camera looking up never sees the plane in front of it.
    MakeCamera({0, 10, -10}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)), false);
    EXPECT_EQ(State().FindFlyPoint(JellyColorType::red), zero);
}

TEST_F(MergeTest, RocketHitsReserveTheirTargetsAndHoldThePhaseOpen) {
    gameSettings->jellySettings.DelayBeforeMerge = 100.0f;
    // Two free reds besides the start batch: two hits take one each, a third finds none.
    BuildPlayBoard({"rrgrgr"});
    ASSERT_EQ(board->CurrentStateKind(), StateKind::MergeBlocksCheckOnStart);
    StateMergeBlocks& state = StartState();
    JellyView* first = state.UseRocketBooster(JellyColorType::red, 0.5f);
    JellyView* second = state.UseRocketBooster(JellyColorType::red, 0.5f);
    JellyView* third = state.UseRocketBooster(JellyColorType::red, 0.5f);
    EXPECT_EQ(first, JellyAt(3, 0, 0, 0));
    EXPECT_EQ(second, JellyAt(5, 0, 0, 0));
    EXPECT_EQ(third, nullptr);
    EXPECT_EQ(state.UseRocketBooster(JellyColorType::blue, 0.5f), nullptr);
    EXPECT_EQ(state.targetMergesCount, 2);
    StepSeconds(1.5f);
    EXPECT_EQ(events.Count("merged red 1"), 2);
    EXPECT_EQ(state.currentMergesCount, 2);
    // A rocket that reaches a state outside any merge phase takes nothing.
    board->DisableActions();
    EXPECT_EQ(board->GetState<StateMergeBlocks>(StateKind::MergeBlocks)->UseRocketBooster(JellyColorType::red, 0.5f),
              nullptr);
    board->Clear();
}

} // namespace
} // namespace wg::test::play
