/*
 * Plays pointer gestures against the slide input controller in a test world: a camera looking
 * straight down, one block with its collider on a child, and a fake board that records its calls
 * as text. Press and Release raise pointer events directly, while Drag steps one frame with the
 * given movement. The controller turns these into a start, deltas and a finish on one axis, and
 * the tests compare that recorded list and the name of the current state. A press counts only
 * after EnableInput, and only when it hits a block while the board is ready.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/framework/Events.h"
#include "game/framework/InputManager.h"
#include "game/presentation/JellyBlock.h"
#include "tests/game/board/FakeBoard.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

using Kind = JellyBlocksSlideInputController::StateKind;
using Calls = std::vector<std::string>;

// Where the block lies on screen through the scene camera, and a point next to the board.
constexpr glm::vec2 kOnBlock{540.0f, 960.0f};
constexpr glm::vec2 kEmptySpace{540.0f, 200.0f};

class SlideInputTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        GameObject& cameraObject = world().CreateObject("Main Camera");
        // The camera stands 30 units up, and the pitch of 90 degrees below turns it to face
        // straight down on the block.
        cameraObject.transform().SetPosition({0.0f, 30.0f, 0.0f});
        cameraObject.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 15.5f;

        // The collider sits on a child, as on the block template: the block is found above it.
        GameObject& blockObject = world().CreateObject("Block");
        // The block stays inactive until both view parents are assigned, so whatever runs on
        // activation finds them set.
        blockObject.SetActive(false);
        block = &blockObject.AddComponent<JellyBlock>();
        block->mainBlockViewParent = &world().CreateObject("Main", &blockObject.transform()).transform();
        block->portalBlockViewParent = &world().CreateObject("Portal", &blockObject.transform()).transform();
        blockObject.SetActive(true);
        GameObject& collider = world().CreateObject("Collider", &blockObject.transform());
        collider.SetLayer(Layers::kJellyBlock);
        collider.AddComponent<BoxCollider>().size = {2.0f, 0.6f, 2.0f};

        GameObject& inputObject = world().CreateObject("Slide Input");
        input = &inputObject.AddComponent<JellyBlocksSlideInputController>();
        input->UseBoard(&board);
        input->raycastCamera = camera;
        // The sensitivity scales only what the board receives; the threshold below is compared
        // with the raw drag. A drag of 10 therefore chooses the axis and reaches the board as 5.
        input->scrollSensitivity = 0.5f;
        input->slideDeltaToSelectAxis = 10.0f;
    }

    // One frame in which the pointer moved by `drag` (pointer drag units).
    void Drag(glm::vec2 drag) {
        InputManager::SetHorizontal(drag.x);
        InputManager::SetVertical(drag.y);
        Step();
        // Zeroed after the step so that this movement is not read again in a later frame.
        InputManager::SetHorizontal(0.0f);
        InputManager::SetVertical(0.0f);
    }
    void Press(glm::vec2 at = kOnBlock) {
        // The position must be set before the event is raised, because the press looks for a block
        // under the current pointer. No frame is stepped: tests read the new state right after
        // this call.
        InputManager::SetPointerPosition(at);
        Events::PointerDown.Call();
    }
    static void Release() { Events::PointerUp.Call(); }
    std::string_view State() const { return input->CurrentStateName(); }

    test::FakeBoard board;
    // These point at components held by the world's objects; the fixture does not delete them.
    Camera* camera = nullptr;
    JellyBlock* block = nullptr;
    JellyBlocksSlideInputController* input = nullptr;
};

// EnableInput is not called here, so even a drag of 20, twice the threshold, must not reach the
// board.
TEST_F(SlideInputTest, StartsDisabledAndIgnoresPresses) {
    EXPECT_EQ(State(), "StateDisabled");
    Press();
    Drag({20.0f, 0.0f});
    Release();
    EXPECT_TRUE(board.calls.empty());
}

TEST_F(SlideInputTest, FindsTheBlockUnderThePointerThroughItsCollider) {
    JellyBlock* found = nullptr;
    InputManager::SetPointerPosition(kOnBlock);
    EXPECT_TRUE(input->IsJellyBlockDetected(found));
    EXPECT_EQ(found, block);
    // The variable still holds the block from the first query, so the null below proves that a
    // miss clears it.
    InputManager::SetPointerPosition(kEmptySpace);
    EXPECT_FALSE(input->IsJellyBlockDetected(found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(SlideInputTest, BlockBeyondTheRaycastDistanceIsNotFound) {
    input->raycastDistance = 20.0f; // the camera stands 30 units above the board
    JellyBlock* found = nullptr;
    InputManager::SetPointerPosition(kOnBlock);
    EXPECT_FALSE(input->IsJellyBlockDetected(found));
}

// Readiness at the moment of the press decides the whole gesture. The five drags add up to 40,
// well past the threshold of 10, so only the refused press can explain the empty call list.
TEST_F(SlideInputTest, PressWhileTheBoardIsBusyIsIgnoredEvenIfItBecomesReadyBeforeTheRelease) {
    input->EnableInput();
    board.ready = false;
    Press();
    board.ready = true;
    for (int i = 0; i < 5; ++i) Drag({8.0f, 0.0f});
    Release();
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(State(), "StateWaitForInput");
}

TEST_F(SlideInputTest, PressOnEmptySpaceIsIgnored) {
    input->EnableInput();
    Press(kEmptySpace);
    for (int i = 0; i < 5; ++i) Drag({0.0f, 8.0f});
    Release();
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(State(), "StateWaitForInput");
}

// One row of the axis table: each entry of frames is one Drag after a single press, and expected
// is the complete list of board calls.
struct AxisCase {
    const char* name;
    std::vector<glm::vec2> frames;
    Calls expected; // sensitivity 0.5: the initial delta arrives halved
};

class SlideAxisChoice : public SlideInputTest, public ::testing::WithParamInterface<AxisCase> {};

// Movement is summed per axis until one sum reaches 10 in magnitude. Frames {4, 3} and {7, 2} give
// 11 across and 5 down, so horizontal wins and the whole 11 arrives as one delta of 5.5; nothing
// dragged before the choice is lost. When both axes pass in the same frame, horizontal is taken.
TEST_P(SlideAxisChoice, ChoosesTheFirstAxisToReachTheThresholdHorizontalFirst) {
    input->EnableInput();
    Press();
    for (glm::vec2 frame : GetParam().frames) Drag(frame);
    EXPECT_EQ(board.calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Threshold10, SlideAxisChoice,
    ::testing::Values(
        AxisCase{"SumsFramesToHorizontal", {{4, 3}, {7, 2}}, {"StartSlideHorizontal", "ApplyHorizontal 5.5"}},
        AxisCase{"SumsFramesToVertical", {{3, 6}, {2, 5}}, {"StartSlideVertical", "ApplyVertical 5.5"}},
        AxisCase{"OnlyVerticalPasses", {{6, 12}}, {"StartSlideVertical", "ApplyVertical 6"}},
        AxisCase{"BothPassInOneFrame", {{12, 12}}, {"StartSlideHorizontal", "ApplyHorizontal 6"}},
        AxisCase{"ExactlyTheThreshold", {{0, -10}}, {"StartSlideVertical", "ApplyVertical -5"}},
        AxisCase{"LeftwardsCountsByMagnitude", {{-4, 1}, {-7, 1}}, {"StartSlideHorizontal", "ApplyHorizontal -5.5"}},
        AxisCase{"BelowTheThresholdWaits", {{4, 4}, {5, -5}}, {}}),
    [](const ::testing::TestParamInfo<AxisCase>& row) { return std::string(row.param.name); });

// Once the axis is chosen there is no further threshold: drags of 12, 2 and -4 pass on as 6, 1 and
// -2. The vertical 30 in the second frame neither reaches the board nor switches the axis.
TEST_F(SlideInputTest, SlideFeedsItsOwnAxisEveryFrameAndDropsTheOther) {
    input->EnableInput();
    Press();
    Drag({12.0f, 0.0f});
    Drag({2.0f, 30.0f});
    Drag({-4.0f, 0.0f});
    EXPECT_EQ(board.calls, (Calls{"StartSlideHorizontal", "ApplyHorizontal 6", "ApplyHorizontal 1", "ApplyHorizontal -2"}));
    EXPECT_EQ(State(), "StateSlideHorizontal");
}

TEST_F(SlideInputTest, ReleaseBeforeTheThresholdLeavesTheBoardUntouched) {
    input->EnableInput();
    Press();
    Drag({4.0f, 4.0f});
    Release();
    Drag({30.0f, 0.0f}); // the finger is up: no longer gathered
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(State(), "StateWaitForInput");

    // The next press is taken as usual.
    Press();
    // The delta of 5 also shows that the sums start afresh with each press: the 4 left from the
    // first gesture would have made 14, arriving as 7.
    Drag({0.0f, 10.0f});
    EXPECT_EQ(board.calls, (Calls{"StartSlideVertical", "ApplyVertical 5"}));
}

// The second drag and release come when the controller is already waiting again, so they must add
// neither a delta nor another finish.
TEST_F(SlideInputTest, ReleaseDuringASlideFinishesItOnce) {
    input->EnableInput();
    Press();
    Drag({0.0f, 14.0f});
    Release();
    Drag({0.0f, 14.0f});
    Release();
    EXPECT_EQ(board.calls, (Calls{"StartSlideVertical", "ApplyVertical 7", "FinishSlideVertical"}));
    EXPECT_EQ(State(), "StateWaitForInput");
}

// Switching input off has to close the running slide, or the board would be left with a start and
// no finish. The later release must not finish it a second time.
TEST_F(SlideInputTest, DisableInputDuringASlideFinishesIt) {
    input->EnableInput();
    Press();
    Drag({-20.0f, 0.0f});
    input->DisableInput();
    Drag({-20.0f, 0.0f});
    Release();
    EXPECT_EQ(board.calls, (Calls{"StartSlideHorizontal", "ApplyHorizontal -10", "FinishSlideHorizontal"}));
    EXPECT_EQ(State(), "StateDisabled");
}

TEST_F(SlideInputTest, DeactivatingTheControllerFinishesTheSlideAndDropsItsPointerHandlers) {
    // Counted before EnableInput, which adds the controller's pointer-down handler, so equal
    // counts at the end mean that no handler was left behind.
    const int downBefore = Events::PointerDown.SubscriberCount();
    const int upBefore = Events::PointerUp.SubscriberCount();
    input->EnableInput();
    Press();
    Drag({20.0f, 0.0f});
    input->gameObject().SetActive(false);
    EXPECT_EQ(board.calls.back(), "FinishSlideHorizontal");
    EXPECT_EQ(Events::PointerDown.SubscriberCount(), downBefore);
    EXPECT_EQ(Events::PointerUp.SubscriberCount(), upBefore);
}

// Losing readiness gives the gesture up for good instead of pausing it. The sum reaches 14 while
// the board is not ready, and the further 10 after it recovers must still start nothing.
TEST_F(SlideInputTest, BoardThatStopsBeingReadyBeforeTheAxisIsChosenGetsNoSlide) {
    input->EnableInput();
    Press();
    Drag({4.0f, 0.0f});
    board.ready = false; // a reset or an outcome while the finger is down
    Drag({10.0f, 0.0f});
    board.ready = true;
    Drag({10.0f, 0.0f});
    Release();
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(State(), "StateWaitForInput");
}

TEST_F(SlideInputTest, EnteringWaitForInputTwiceLeavesOnePointerDownSubscription) {
    const int before = Events::PointerDown.SubscriberCount();
    input->EnableInput();
    input->EnableInput();
    // A second handler would make one press be handled twice, so entering the state again must not
    // add to the first subscription.
    EXPECT_EQ(Events::PointerDown.SubscriberCount(), before + 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();

    Press();
    EXPECT_EQ(State(), "StateSlideVerticalOrHorizontalDecision");
    // Taking the press ends the wait, and with it the pointer-down subscription, so another press
    // cannot start a second gesture meanwhile.
    EXPECT_EQ(Events::PointerDown.SubscriberCount(), before);
}

// The threshold comparison includes equality and tests horizontal first, so a sum of 0 reaches a
// threshold of 0 and a slide starts without movement, with a delta of 0.
TEST_F(SlideInputTest, ZeroThresholdChoosesHorizontalOnTheFirstFrame) {
    input->slideDeltaToSelectAxis = 0.0f;
    input->EnableInput();
    Press();
    Drag({0.0f, 0.0f});
    EXPECT_EQ(board.calls, (Calls{"StartSlideHorizontal", "ApplyHorizontal 0"}));
}

TEST_F(SlideInputTest, PressWithoutCameraOrBoardIsLoggedAndIgnored) {
    input->raycastCamera = nullptr;
    input->EnableInput();
    Press();
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "raycastCamera"), 1u) << log.Joined();
    EXPECT_EQ(State(), "StateWaitForInput");

    // The failed press left the controller waiting, so the next one can be tried without enabling
    // input again.
    input->raycastCamera = camera;
    input->UseBoard(nullptr); // and no jellyBlocksController either
    Press();
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no board"), 1u) << log.Joined();
    EXPECT_EQ(State(), "StateWaitForInput");
}

TEST_F(SlideInputTest, ChangeOfStateAskedForWhileLeavingTakesOver) {
    // The board finishing a slide may end the level at once, and the level then switches input off.
    struct DisablingBoard : test::FakeBoard {
        JellyBlocksSlideInputController* input = nullptr;
        void FinishSlideHorizontal() override {
            FakeBoard::FinishSlideHorizontal();
            // Runs inside the controller's own change of state, while the slide is being left
            // because of the release.
            input->DisableInput();
        }
    } disabling;
    disabling.input = input;
    const int before = Events::PointerDown.SubscriberCount();
    input->UseBoard(&disabling);
    input->EnableInput();
    Press();
    Drag({20.0f, 0.0f});
    Release();
    EXPECT_EQ(disabling.calls, (Calls{"StartSlideHorizontal", "ApplyHorizontal 10", "FinishSlideHorizontal"}));
    // The nested request wins. Had the outer change to waiting been completed afterwards, the
    // state would be StateWaitForInput and one pointer-down handler would remain.
    EXPECT_EQ(State(), "StateDisabled");
    EXPECT_EQ(Events::PointerDown.SubscriberCount(), before);
}

// A slide state has to be entered with a block and the waiting state without one. Each mismatch
// logs one error and leaves the current state as it was.
TEST_F(SlideInputTest, StateEnteredTheWrongWayIsLoggedAndIgnored) {
    input->ChangeState(Kind::SlideHorizontal);
    input->ChangeState(Kind::WaitForInput, *block);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Joined();
    EXPECT_EQ(State(), "StateDisabled");
}

} // namespace
} // namespace wg
