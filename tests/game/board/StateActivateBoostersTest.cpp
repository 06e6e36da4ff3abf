#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/PresentationSettings.h"
#include "game/framework/SettingsAssetManager.h"
#include "engine/core/Random.h"
#include "game/board/states/StateActivateBoosters.h"
#include "game/board/states/StateMergeBlocks.h"
#include "game/presentation/AutoDestroyableParticle.h"
#include "game/presentation/BoosterRocketAnimator.h"
#include "game/presentation/JellyBoosterRocketView.h"
#include "tests/game/board/TurnFixture.h"

namespace wg::test {
namespace {

using Blocks = std::vector<std::string>;
using Kind = JellyBlocksController::StateKind;
using ActivateBoosters = JellyBlocksController::StateActivateBoosters;

// A merge state that hands out nothing; marks a rocket armed by the test itself.
class NoTargets final : public IBoosterMergeState {
public:
    JellyView* UseRocketBooster(JellyColorType, float) override { return nullptr; }
};

class StateActivateBoostersTest : public TurnTest {
protected:
    ActivateBoosters& State() const { return *board->GetState<ActivateBoosters>(Kind::ActivateBoosters); }
};

// ----------------------------------------------------------------------------- what earns a rocket

// The board is built and stopped before its start-of-level merge: the batches it found are cached
// and every block is dirty, as the state sees them right after that merge.
struct EarnCase {
    const char* name;
    std::vector<std::string> rows;
    int level;
    int expectedMaxSize;
    Blocks expectedRockets;
    friend void PrintTo(const EarnCase& c, std::ostream* os) { *os << c.name; }
};

class BoosterEarning : public StateActivateBoostersTest, public ::testing::WithParamInterface<EarnCase> {};

TEST_P(BoosterEarning, LargestBatchAndLevelDecide) {
    const EarnCase& c = GetParam();
    SetPlayerLevel(c.level);
    BuildFrozen(c.rows, 1);
    EXPECT_EQ(State().CalculateMergeBatchMaxSize(), c.expectedMaxSize);
    State().OnEnter();
    EXPECT_EQ(ArmedRocketBlocks(), c.expectedRockets);
}

INSTANTIATE_TEST_SUITE_P(
    StateActivateBoosters, BoosterEarning,
    ::testing::Values(EarnCase{"Level3BatchOf4", {"rrrr", "gpgp"}, 3, 4, {}},
                      EarnCase{"Level4BatchOf3", {"rrrg", "gpgp"}, 4, 3, {"0:0"}},
                      EarnCase{"Level4BatchOf5", {"rrrrr", "gpgpg"}, 4, 5, {"0:0"}},
                      EarnCase{"Level4BatchOf2", {"rrgp", "gpgy"}, 4, 2, {}},
                      EarnCase{"Level10BatchesOf2And6", {"rrrrrr", "gpgpgp", "bbpgpg"}, 10, 6, {}},
                      EarnCase{"NothingMerged", {"rg", "gr"}, 10, 0, {}}),
    [](const ::testing::TestParamInfo<EarnCase>& param) { return std::string(param.param.name); });

// ----------------------------------------------------------------------------- which jelly

TEST_F(StateActivateBoostersTest, PicksFromTheTopmostLeftmostDirtyBlockThatStillHasJellies) {
    SetPlayerLevel(4);
    BuildFrozen({"ppyy", "pprr", "grrr", "grrr"}, 2);
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    At(0, 1).SetDirtyForMergeOrExtension(true);
    At(1, 1).SetDirtyForMergeOrExtension(true);
    State().OnEnter();
    // The first block with jellies is 0:0, but it did not change.
    EXPECT_EQ(ArmedRocketBlocks(), (Blocks{"0:1"}));
}

TEST_F(StateActivateBoostersTest, EveryDirtyBlockEmptiedTakesTheFirstBlockWithJellies) {
    SetPlayerLevel(4);
    BuildFrozen({"ppyy", "pprr", "grrr", "grrr"}, 2);
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    At(1, 1).SetDirtyForMergeOrExtension(true);
    At(1, 1).Clear();
    State().OnEnter();
    EXPECT_EQ(ArmedRocketBlocks(), (Blocks{"0:0"}));
}

TEST_F(StateActivateBoostersTest, BoardWithoutJelliesArmsNothing) {
    SetPlayerLevel(4);
    BuildFrozen({"rrrg"}, 1);
    board->PerformActionOnEachJellyBlockInMatrix([](JellyBlock& block) { block.Clear(); });
    EXPECT_EQ(State().FindJellyViewForBoosterActivation(), nullptr);
    State().OnEnter();
    EXPECT_TRUE(ArmedRocketBlocks().empty());
}

TEST_F(StateActivateBoostersTest, AnAlreadyArmedRocketIsLeftAsItIs) {
    SetPlayerLevel(4);
    BuildFrozen({"pprrrr", "pprrrr"}, 2);
    JellyView* chosen = JellyAt(0, 0, 0, 0);
    ASSERT_EQ(At(0, 0).GetJelliesCount(), 1);
    NoTargets marker;
    chosen->FindBooster<JellyBoosterRocket>()->MakeReadyForUse(&marker);
    State().OnEnter();
    EXPECT_EQ(chosen->FindBooster<JellyBoosterRocket>()->StateMergeBlocks(), &marker);
    EXPECT_EQ(ArmedRocketBlocks(), (Blocks{"0:0"}));
}

// ----------------------------------------------------------------------------- played through

// Blocks (block width 2):   P  .  T        P purple, T yellow over blue
//                           A  B  C        A [y b / r b], B and C [b r / b r]
//                           U  .  .        U yellow
// Start: the blues of A and B, and of T and C, merge (batches of 2). The reds grow over the freed
// cells and meet: A, B and C's reds merge next (a batch of 3), which leaves A's yellow, now the
// only jelly of the first changed block. It grows over A and touches U: when it merges, its
// rocket takes T's yellow, the first free yellow on the board.
const std::vector<std::string> kRocketField{"pp..yy", "pp..bb", "ybbrbr", "rbbrbr", "yy....", "yy...."};

Level RocketLevel() {
    return MakeTurnLevel(kRocketField, 2, {SolidPattern('g', 2), SolidPattern('y', 2), SolidPattern('p', 2)});
}

TEST_F(StateActivateBoostersTest, BelowLevelFourTheSamePlayArmsNothing) {
    SetPlayerLevel(3);
    Play(RocketLevel(), 2);
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_TRUE(ArmedRocketBlocks().empty());
    // A's yellow merged with U's, and T's yellow is still there.
    EXPECT_EQ(Colors(), "pp  yy/pp  yy/yyggpp/yyggpp/gg    /gg    ");
}

TEST_F(StateActivateBoostersTest, RocketArmedOnLevelFourTakesAFreeJellyOfItsColourWhenItsJellyMerges) {
    SetPlayerLevel(4);
    Play(RocketLevel(), 2);
    JellyView* yellowOfA = JellyAt(0, 1, 0, 0);
    JellyView* yellowOfT = JellyAt(2, 0, 0, 0);
    auto* rocket = yellowOfA->FindBooster<JellyBoosterRocket>();
    auto* rocketView = yellowOfA->gameObject().GetComponent<JellyBoosterRocketView>();
    ASSERT_NE(rocketView, nullptr);

    std::vector<std::string> events;
    JellyView* target = nullptr;
    float flight = 0.0f;
    ObjectRef model;
    struct Listener {
        std::vector<std::string>* events;
        JellyView** target;
        float* flight;
        void OnUsed(JellyView* t, float d) {
            events->push_back("used");
            *target = t;
            *flight = d;
        }
        void OnExpired() { events->push_back("expired"); }
        void OnReady() { events->push_back("ready"); }
    } listener{&events, &target, &flight};
    rocket->boosterUsed.Subscribe<&Listener::OnUsed>(&listener);
    rocket->boosterExpired.Subscribe<&Listener::OnExpired>(&listener);
    rocket->boosterReadyForUse.Subscribe<&Listener::OnReady>(&listener);

    // Until A's yellow is armed, then watch its model.
    for (int frame = 0; frame < 60 * 30 && !rocket->IsReadyForUse(); ++frame) Step();
    ASSERT_TRUE(rocket->IsReadyForUse());
    EXPECT_EQ(ArmedRocketBlocks(), (Blocks{"0:1"}));
    ASSERT_NE(rocketView->SpawnedBombView(), nullptr);
    model = rocketView->SpawnedBombView()->GetObjectRef();

    for (int frame = 0; frame < 60 * 30 && target == nullptr; ++frame) Step();
    ASSERT_EQ(events, (std::vector<std::string>{"ready", "used"}));
    EXPECT_EQ(target, yellowOfT);
    EXPECT_FLOAT_EQ(flight, SettingsAssetManager::GetSettingsAsset<PresentationSettings>()->rocketModelTemplate.flyDuration);
    EXPECT_EQ(rocketView->SpawnedBombView(), nullptr) << "the flying model has left the jelly";
    EXPECT_TRUE(model.IsAlive());

    StepSeconds(flight + 0.1f);
    EXPECT_FALSE(model.IsAlive()) << "the model is gone once it has landed";
    EXPECT_EQ(world().FindObjectsOfType<AutoDestroyableParticle>().size(), 1u) << "one burst where it landed";
    ASSERT_TRUE(SettleUntilReady());
    // T's yellow went with the rocket, and T was refilled.
    EXPECT_EQ(Colors(), "pp  gg/pp  gg/yyggpp/yyggpp/gg    /gg    ");
    EXPECT_TRUE(ArmedRocketBlocks().empty());
    rocket->boosterUsed.Unsubscribe<&Listener::OnUsed>(&listener);
    rocket->boosterExpired.Unsubscribe<&Listener::OnExpired>(&listener);
    rocket->boosterReadyForUse.Unsubscribe<&Listener::OnReady>(&listener);
}

// The same level, seed and moves end on the same board whatever the frame time.
TEST_F(StateActivateBoostersTest, TurnOutcomeDoesNotDependOnTheFrameTime) {
    SetPlayerLevel(4);
    std::vector<std::string> outcomes;
    for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
        if (board) board->Clear();
        Random::SeedAll(7);
        Play(RocketLevel(), 2);
        for (float t = 0.0f; t < 60.0f && !board->IsReadyForSlide(); t += dt) Step(1, dt);
        ASSERT_TRUE(board->IsReadyForSlide()) << "dt " << dt;
        outcomes.push_back(Colors());
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_EQ(outcomes[1], outcomes[2]);
}

// ----------------------------------------------------------------------------- two rockets

// The start batch is two yellows, each carrying a rocket armed before the merge begins.
struct TwoRocketsCase {
    const char* name;
    std::vector<std::string> rows;
    int expectedUsed;
    int expectedExpired;
    friend void PrintTo(const TwoRocketsCase& c, std::ostream* os) { *os << c.name; }
};

class TwoRockets : public StateActivateBoostersTest, public ::testing::WithParamInterface<TwoRocketsCase> {
public:
    void OnUsed(JellyView* t, float) { targets.push_back(t); }
    void OnExpired() { ++expired; }
    std::vector<JellyView*> targets;
    int expired = 0;
};

TEST_P(TwoRockets, NeverTakeTheSameJelly) {
    const TwoRocketsCase& c = GetParam();
    SetPlayerLevel(1);
    Play(MakeTurnLevel(c.rows, 1, {SolidPattern('g', 1), SolidPattern('p', 1)}), 1);
    auto* mergeState = dynamic_cast<IBoosterMergeState*>(board->FindState(Kind::MergeBlocks));
    ASSERT_NE(mergeState, nullptr);
    std::vector<JellyBoosterRocket*> rockets;
    for (int column : {0, 1}) {
        auto* rocket = JellyAt(column, 0, 0, 0)->FindBooster<JellyBoosterRocket>();
        rocket->MakeReadyForUse(mergeState);
        rocket->boosterUsed.Subscribe<&TwoRockets::OnUsed>(this);
        rocket->boosterExpired.Subscribe<&TwoRockets::OnExpired>(this);
        rockets.push_back(rocket);
    }
    ASSERT_TRUE(SettleUntilReady());
    EXPECT_EQ(static_cast<int>(targets.size()), c.expectedUsed);
    EXPECT_EQ(expired, c.expectedExpired);
    if (targets.size() == 2) {
        EXPECT_NE(targets[0], targets[1]);
    }
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "several times"), 0u) << log.Joined();
    for (JellyBoosterRocket* rocket : rockets) {
        rocket->boosterUsed.Unsubscribe<&TwoRockets::OnUsed>(this);
        rocket->boosterExpired.Unsubscribe<&TwoRockets::OnExpired>(this);
    }
}

INSTANTIATE_TEST_SUITE_P(StateActivateBoosters, TwoRockets,
                         ::testing::Values(TwoRocketsCase{"TwoFreeYellows", {"yy.y.y"}, 2, 0},
                                           TwoRocketsCase{"OneFreeYellow", {"yy.y"}, 1, 1}),
                         [](const ::testing::TestParamInfo<TwoRocketsCase>& param) { return std::string(param.param.name); });

// A rocket with nothing left to take shrinks away where it is and is gone 0.2 s later.
TEST_F(StateActivateBoostersTest, RocketWithoutAFreeJellyExpiresAndShrinksAway) {
    SetPlayerLevel(1);
    Play(MakeTurnLevel({"yy"}, 1, {SolidPattern('g', 1), SolidPattern('p', 1)}), 1);
    JellyView* jelly = JellyAt(0, 0, 0, 0);
    auto* rocket = jelly->FindBooster<JellyBoosterRocket>();
    auto* view = jelly->gameObject().GetComponent<JellyBoosterRocketView>();
    rocket->MakeReadyForUse(dynamic_cast<IBoosterMergeState*>(board->FindState(Kind::MergeBlocks)));
    BoosterRocketAnimator* model = view->SpawnedBombView();
    ASSERT_NE(model, nullptr);
    const ObjectRef modelRef = model->GetObjectRef();

    for (int frame = 0; frame < 600 && rocket->IsReadyForUse(); ++frame) Step();
    ASSERT_FALSE(rocket->IsReadyForUse());
    EXPECT_EQ(view->SpawnedBombView(), nullptr);
    ASSERT_TRUE(modelRef.IsAlive());
    EXPECT_EQ(model->transform().Parent(), nullptr) << "it stays where it was, off the jelly";
    const glm::vec3 where = model->GetPosition();
    StepSeconds(0.1f);
    ASSERT_TRUE(modelRef.IsAlive());
    EXPECT_GT(model->SizeFactor(), 0.0f);
    EXPECT_LT(model->SizeFactor(), 1.0f);
    EXPECT_EQ(model->GetPosition(), where);
    StepSeconds(0.15f);
    EXPECT_FALSE(modelRef.IsAlive());
    EXPECT_TRUE(world().FindObjectsOfType<AutoDestroyableParticle>().empty()) << "no burst without a target";
}

} // namespace
} // namespace wg::test
