/*
 * Steps jelly blocks through simulated time and checks what merging, showing, hiding, extending
 * and clearing leave behind in the jelly, its block, the pool and its rocket booster. The merge
 * tests share a fixture whose recorder serves both as the rocket's merge state and as listener to
 * its events, so one list of strings shows the order of rocket events and merge callbacks. Merge
 * empties the cells inside the call but leaves the flight and the callbacks to later steps, so the
 * tests take a Step first and then advance by the durations held in service.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/PresentationSettings.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "tests/game/presentation/JellyBlockFixture.h"

namespace wg::test {
namespace {

// Records what a merge does, in order.
struct MergeRecorder final : IBoosterMergeState {
    std::vector<std::string> events;
    // While this is null an armed rocket finds nothing to hit and reports "expired"; a test that
    // wants "used" must set it before the merge begins.
    JellyView* target = nullptr;

    JellyView* UseRocketBooster(JellyColorType, float) override { return target; }
    void OnExpired() { events.push_back("expired"); }
    // std::to_string writes six decimals, so 0.5 is recorded as "used 0.500000"; expected strings
    // have to be built with the same call.
    void OnUsed(JellyView*, float duration) { events.push_back("used " + std::to_string(duration)); }
    // The callback holds a plain pointer to this recorder, which therefore has to outlive the
    // merge that was given it.
    std::function<void()> Reach() {
        return [this] { events.push_back("reach"); };
    }
    std::function<void()> Finish() {
        return [this] { events.push_back("finish"); };
    }
};

class JellyMergeTest : public JellyBlockTest {
protected:
    void SetUp() override {
        JellyBlockTest::SetUp();
        // Indices are {column, row}: red covers {0, 0} and {1, 0} as one jelly, blue sits at {0,
        // 1} and green at {1, 1}, so the block holds three jellies.
        block = &BuildBlock({{R, R}, {B, G}});
        red = block->FindJellyViewAt(MatrixIndex{0, 0});
        redRef = red->GetObjectRef();
        rocket = red->FindBooster<JellyBoosterRocket>();
        rocket->boosterExpired.Subscribe<&MergeRecorder::OnExpired>(&recorder);
        rocket->boosterUsed.Subscribe<&MergeRecorder::OnUsed>(&recorder);
    }
    void TearDown() override {
        // One test destroys red, after which the rocket pointer may no longer be used. The
        // reference can still be asked, and the unsubscribing is skipped.
        if (!redRef.IsAlive()) return JellyBlockTest::TearDown();
        rocket->boosterExpired.Unsubscribe<&MergeRecorder::OnExpired>(&recorder);
        rocket->boosterUsed.Unsubscribe<&MergeRecorder::OnUsed>(&recorder);
        JellyBlockTest::TearDown();
    }

    JellyBlock* block = nullptr;
    JellyView* red = nullptr;
    ObjectRef redRef;
    JellyBoosterRocket* rocket = nullptr;
    MergeRecorder recorder;
};

TEST_F(JellyMergeTest, WithoutCounterFliesShrinksAndReturnsToThePoolOnce) {
    rocket->MakeReadyForUse(&recorder);
    const glm::vec3 mergePoint(1.0f, 2.0f, 3.0f);
    // A zero second point means there is no counter to visit: the jelly shrinks where it merged,
    // with no second flight in between.
    ASSERT_TRUE(red->Merge(mergePoint, glm::vec3(0.0f), recorder.Reach(), recorder.Finish()));

    // Released at once: cells empty, block dirty, no second merge.
    EXPECT_EQ(block->FindJellyViewAt(MatrixIndex{0, 0}), nullptr);
    EXPECT_EQ(block->FindJellyViewAt(MatrixIndex{1, 0}), nullptr);
    EXPECT_TRUE(block->DirtyForMergeOrExtension());
    EXPECT_EQ(red->transform().Parent(), nullptr);
    EXPECT_FALSE(red->CanMerge());
    EXPECT_FALSE(red->Merge(mergePoint, glm::vec3(0.0f), recorder.Reach(), recorder.Finish()));
    // One error for one refused Merge; asking CanMerge just before it logs nothing.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "merge refused"), 1u);
    EXPECT_TRUE(recorder.events.empty()) << "nothing runs inside the call";

    // The rocket goes first, then the reach callback, both as the flight begins.
    Step();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"expired", "reach"}));
    EXPECT_FALSE(rocket->IsReadyForUse());

    // The Step above already began the flight, so this reaches its end. A scale still above a half
    // shows that shrinking follows the flight instead of running alongside it.
    StepSeconds(service.flyDuration);
    EXPECT_NEAR(glm::length(red->transform().Position() - mergePoint), 0.0f, 1e-4f);
    EXPECT_GT(red->transform().LocalScale().x, 0.5f);
    EXPECT_EQ(recorder.events.size(), 2u);

    // The extra 0.02 seconds carries the clock past the end of the shrink, where the finish
    // callback and the return to the pool are due.
    StepSeconds(service.scaleDuration + 0.02f);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"expired", "reach", "finish"}));
    EXPECT_FALSE(red->gameObject().ActiveSelf());
    EXPECT_EQ(jellyPool->InPoolCount(), 1u);
    // Back to one cell.
    EXPECT_NEAR(glm::length(red->stretchableMesh->ExtendSize()), 0.0f, 1e-4f);
    EXPECT_EQ(red->ExtendSize(), glm::ivec2(1, 0)) << "the rectangle itself is kept";

    // In the pool it still has a parent, but no block holds it: a later batch cannot merge it.
    EXPECT_NE(red->transform().Parent(), nullptr);
    EXPECT_FALSE(red->CanMerge());
    // Were this accepted, the jelly would finish a second time: a fourth event and another return
    // to the pool. The counts after a further second rule that out.
    EXPECT_FALSE(red->Merge(mergePoint, glm::vec3(0.0f), recorder.Reach(), recorder.Finish()));
    StepSeconds(1.0f);
    EXPECT_EQ(jellyPool->InPoolCount(), 1u);
    EXPECT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "not out of this pool"), 0u) << log.Joined();
}

TEST_F(JellyMergeTest, WithCounterFliesOnToItBeforeShrinking) {
    const glm::vec3 mergePoint(0.0f, 2.0f, 0.0f);
    const glm::vec3 flyPoint(5.0f, 2.0f, -4.0f);
    // The reach callback may be null. The rocket was never armed here, so it adds no event either,
    // and the list stays empty until "finish".
    ASSERT_TRUE(red->Merge(mergePoint, flyPoint, nullptr, recorder.Finish()));
    Step();
    StepSeconds(service.flyDuration);
    EXPECT_NEAR(glm::length(red->transform().Position() - mergePoint), 0.0f, 1e-4f);
    StepSeconds(service.flyToCounterDuration);
    EXPECT_NEAR(glm::length(red->transform().Position() - flyPoint), 0.0f, 1e-4f);
    EXPECT_TRUE(recorder.events.empty());
    StepSeconds(service.scaleDuration + 0.02f);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"finish"}));
    EXPECT_EQ(jellyPool->InPoolCount(), 1u);
}

TEST_F(JellyMergeTest, ArmedRocketWithATargetIsUsed) {
    recorder.target = block->FindJellyViewAt(MatrixIndex{1, 1});
    rocket->MakeReadyForUse(&recorder);
    ASSERT_TRUE(red->Merge(glm::vec3(0, 2, 0), glm::vec3(0.0f), recorder.Reach(), nullptr));
    Step();
    // The duration passed to the event is the rocket's own flight time from the settings, not the
    // jelly's. As with an expired rocket, the event comes before "reach".
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"used " + std::to_string(SettingsAssetManager::GetSettingsAsset<PresentationSettings>()->rocketModelTemplate.flyDuration), "reach"}));
}

TEST_F(JellyMergeTest, AJellyTakenBackMidFlightIsNeverTouchedAgain) {
    ASSERT_TRUE(red->Merge(glm::vec3(0, 2, 0), glm::vec3(3, 2, 0), recorder.Reach(), recorder.Finish()));
    Step(3);
    // A level reset takes every jelly back while this one flies.
    block->Clear();
    // Merge already took red out of the block, so clearing the block does not cover it; the pool
    // has to take it back itself.
    jellyPool->ReturnAllElements();
    const glm::vec3 parked = red->transform().Position();
    const glm::vec3 scale = red->transform().LocalScale();
    StepSeconds(1.0f);
    EXPECT_EQ(red->transform().Position(), parked);
    EXPECT_EQ(red->transform().LocalScale(), scale);
    // "reach" ran as the flight began, but "finish" must not run for a merge that was cut short.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"reach"}));
    // Red, blue and green, each returned once; a merge that still completed would try to return
    // red again.
    EXPECT_EQ(jellyPool->InPoolCount(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();

    // Reused, it is an ordinary jelly again.
    JellyBlock& again = BuildBlock({{Y, Y}, {Y, Y}});
    JellyView* reused = again.FindJellyViewAt(0);
    EXPECT_TRUE(reused->CanMerge());
    EXPECT_FALSE(reused->IsMerging());
}

TEST_F(JellyMergeTest, ADestroyedFlyingJellyOrBlockIsNotReached) {
    JellyView* blue = block->FindJellyViewAt(MatrixIndex{0, 1});
    ASSERT_TRUE(red->Merge(glm::vec3(0, 2, 0), glm::vec3(0.0f), nullptr, recorder.Finish()));
    ASSERT_TRUE(blue->Merge(glm::vec3(0, 2, 0), glm::vec3(0.0f), nullptr, recorder.Finish()));
    Step(2);
    // Red's merge dies with it, so its "finish" is never recorded. Blue was detached from its
    // parent when it merged and so outlives the block, which leaves one "finish" for two merges.
    world().Destroy(red->gameObject());
    world().Destroy(block->gameObject());
    StepSeconds(1.0f);
    // Blue's block is gone: it finishes without a pool to go back to, and says so.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"finish"}));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "the block it left is gone"), 1u);
}

TEST_F(JellyBlockTest, ShowGrowsInAndHideShrinksOut) {
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    JellyView* jelly = block.FindJellyViewAt(0);
    block.AnimateJelliesShow();
    // The scale drops to zero inside the call, before any step, so the jelly is not seen at full
    // size first.
    EXPECT_EQ(jelly->transform().LocalScale(), glm::vec3(0.0f));
    StepSeconds(service.showDuration * 0.5f);
    const float half = jelly->transform().LocalScale().x;
    // The wide range asks only that the growth is under way at half time, whatever the easing
    // curve.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    StepSeconds(service.showDuration);
    EXPECT_EQ(jelly->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(jelly->IsAnySequenceRunning());

    block.AnimateJelliesShow();
    Step(2);
    block.AnimateJelliesHide(); // takes over from the grow-in
    StepSeconds(service.hideDuration + 0.02f);
    EXPECT_EQ(jelly->transform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(block.GetJelliesCount(), 3) << "hidden jellies stay in their block";
}

TEST_F(JellyBlockTest, ClearingMidExtensionStopsTheAnimation) {
    JellyBlock& block = BuildBlock({{R, G}, {B, Y}});
    // Emptying {1, 0} removes green and gives red a free cell beside it to extend into.
    MergeAt(block, {{1, 0}});
    block.ExtendJellies();
    JellyView* red = block.FindJellyViewAt(MatrixIndex{0, 0});
    ASSERT_TRUE(red->ContainsSequence(JellyView::ExtendSequenceID));
    Step(2);
    block.Clear();
    // Taken after Clear, so the exact comparisons below fail if a leftover extension still writes
    // position or stretch.
    const glm::vec3 at = red->transform().Position();
    const glm::vec2 stretch = red->stretchableMesh->ExtendSize();
    StepSeconds(0.5f);
    EXPECT_EQ(red->transform().Position(), at);
    EXPECT_EQ(red->stretchableMesh->ExtendSize(), stretch);
}

// ----------------------------------------------------------------------------- rocket

TEST_F(JellyBlockTest, RocketIsClearedWhenItsJellyIsTakenFromThePool) {
    JellyBlock& block = BuildBlock({{R, R}, {R, R}});
    JellyView* jelly = block.FindJellyViewAt(0);
    auto* rocket = jelly->FindBooster<JellyBoosterRocket>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(jelly->FindBooster(JellyBoosterType::Rocket), rocket);
    EXPECT_FLOAT_EQ(rocket->BombFlyDuration(), SettingsAssetManager::GetSettingsAsset<PresentationSettings>()->rocketModelTemplate.flyDuration);
    MergeRecorder state;
    rocket->MakeReadyForUse(&state);
    EXPECT_TRUE(rocket->IsReadyForUse());
    EXPECT_EQ(rocket->StateMergeBlocks(), &state);
    block.Clear();
    JellyBlock& again = BuildBlock({{G, G}, {G, G}});
    // The check on the rocket means something only if this is the same jelly, which holds because
    // the pool gives out the last one returned.
    ASSERT_EQ(again.FindJellyViewAt(0), jelly) << "the pool hands back the last returned";
    EXPECT_FALSE(rocket->IsReadyForUse());
}

TEST_F(JellyBlockTest, RocketWithoutMergeStateExpiresAndSaysWhy) {
    JellyBlock& block = BuildBlock({{R, R}, {R, R}});
    auto* rocket = block.FindJellyViewAt(0)->FindBooster<JellyBoosterRocket>();
    MergeRecorder recorder;
    rocket->boosterExpired.Subscribe<&MergeRecorder::OnExpired>(&recorder);
    rocket->MakeReadyForUse(nullptr);
    rocket->Use();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"expired"}));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "without a merge state"), 1u);
    // The recorder is local and the rocket outlives it, so the subscription has to end before this
    // scope does.
    rocket->boosterExpired.Unsubscribe<&MergeRecorder::OnExpired>(&recorder);
}

} // namespace
} // namespace wg::test
