// The screens through the whole headless game: a shipped level won with its move list, then the
// win screen's Next; the board's flights to the goal counters.

#include <gtest/gtest.h>

#include "engine/analytics/RecordingAnalyticsBackend.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GoalsController.h"
#include "game/board/JellyBlocksController.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/sim/GameSession.h"
#include "game/ui/buttons/BaseButton.h"
#include "game/ui/coins/Coins.h"
#include "game/ui/hud/GameScreen.h"
#include "game/ui/hud/GoalPanel.h"
#include "game/ui/layout/TextHolders.h"
#include "game/ui/screens/FailScreen.h"
#include "game/ui/screens/StartScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "tests/support/SessionHelpers.h"

namespace wg::sim {
namespace {

struct GenerationCounter {
    int count = 0;
    GenerationCounter() { GameEvents::Generation.Subscribe<&GenerationCounter::On>(this); }
    ~GenerationCounter() { GameEvents::Generation.Unsubscribe<&GenerationCounter::On>(this); }
    void On() { ++count; }
};

TEST(ScreensPlay, TheWinPaysAndNextCountsTheCoinsUpToTheSavedBalanceThenPlaysTheNextLevel) {
    GameSession session(test::ShippedLevel(1));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    ASSERT_TRUE(test::PlayMoves(session, "R0+1 R0+1"));
    ASSERT_EQ(session.CurrentOutcome(), Outcome::Won);
    World& world = session.GetWorld();
    auto* win = world.FindObjectOfType<WinScreen>(true);
    auto* coins = world.FindObjectOfType<Coins>(true);
    ASSERT_TRUE(win && coins);
    session.Idle(60);
    EXPECT_TRUE(win->IsShown());
    EXPECT_EQ(win->totalCoinsCountText->text, "5") << "level 1 pays 5";
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 5) << "saved at the win";
    EXPECT_EQ(coins->CoinsCountInText(), 0) << "the counter waits for the fly-in";

    GenerationCounter resets;
    win->nextButton->onClick.Invoke();
    win->nextButton->onClick.Invoke(); // a double tap sends one restart
    session.Idle(60); // 1 s: the count-up (0.9 s to 1.5 s) is under way
    EXPECT_TRUE(coins->IsCountingUp());
    session.Idle(60 * 3);
    EXPECT_EQ(coins->CoinsCountInText(), 5);
    EXPECT_EQ(coins->text->text(), "5");
    EXPECT_EQ(resets.count, 1);
    EXPECT_EQ(LevelsManager::GetLevel(), 2);
    EXPECT_FALSE(win->IsShown());
}

TEST(ScreensPlay, RetryRestartsTheSameLevelOncePerLoss) {
    GameSession session(test::ShippedLevel(10));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    // Back and forth until the moves run out without meeting the goals.
    for (int i = 0; i < 30 && session.CurrentOutcome() == Outcome::Playing; ++i)
        ASSERT_TRUE(test::PlayMoves(session, i % 2 ? "R0-1" : "R0+1"));
    ASSERT_EQ(session.CurrentOutcome(), Outcome::Lost);
    auto* fail = session.GetWorld().FindObjectOfType<FailScreen>(true);
    ASSERT_NE(fail, nullptr);
    session.Idle(6);
    EXPECT_TRUE(fail->IsShown());
    EXPECT_FALSE(fail->retryButton->IsInteractable()) << "Retry pops in 0.6 s after the show time";
    session.Idle(120);
    EXPECT_TRUE(fail->retryButton->IsInteractable());
    GenerationCounter resets;
    fail->retryButton->onClick.Invoke();
    fail->retryButton->onClick.Invoke();
    session.Idle(120);
    EXPECT_EQ(resets.count, 1);
    EXPECT_EQ(LevelsManager::GetLevel(), 10) << "a loss does not advance";
    EXPECT_FALSE(fail->IsShown());
}

TEST(ScreensPlay, TheBoardIsGivenTheInGameScreenAndMergedJelliesFlyToTheCounterOfTheirColour) {
    GameSession session(test::ShippedLevel(1));
    std::string error;
    ASSERT_TRUE(session.Start(error)) << error;
    World& world = session.GetWorld();
    auto* screen = world.FindObjectOfType<GameScreen>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(session.Board()->gameScreen, static_cast<IGoalCounterLookup*>(screen));
    const std::vector<LevelGoal>& goals = screen->GetGoalsController()->Goals();
    ASSERT_FALSE(goals.empty());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        ui::RectTransform* counter = screen->FindGoalTransformOfColorType(goals[i].colorType);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter, ui::RectTransform::Of(screen->GetGoalPanel()->goalElements[i]->gameObject()));
    }
    EXPECT_EQ(screen->FindGoalTransformOfColorType(JellyColorType::nan), nullptr);
}

// Plays the level to its loss: back and forth until the moves run out.
void Lose(GameSession& session) {
    for (int i = 0; i < 30 && session.CurrentOutcome() == Outcome::Playing; ++i)
        ASSERT_TRUE(test::PlayMoves(session, i % 2 ? "R0-1" : "R0+1"));
    ASSERT_EQ(session.CurrentOutcome(), Outcome::Lost);
}

// Next or Retry tapped again and again through one level change: one restart per attempt, and
// the next attempt's button restarts again.
TEST(ScreensPlay, NextAndRetrySendOneRestartPerAttemptHoweverOftenTapped) {
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "Next" : "Retry");
        GameSession session(test::ShippedLevel(next ? 1 : 10));
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        World& world = session.GetWorld();
        for (int attempt = 1; attempt <= 2; ++attempt) {
            SCOPED_TRACE("attempt " + std::to_string(attempt));
            if (attempt == 2) test::TapBelowTheBoard(session); // the start tap
            if (next) ASSERT_TRUE(test::PlayMoves(session, "R0+1 R0+1")); // levels 1 and 2
            else Lose(session);
            session.Idle(120); // the button is in
            BaseButton* button = next ? world.FindObjectOfType<WinScreen>()->nextButton
                                      : world.FindObjectOfType<FailScreen>()->retryButton;
            GenerationCounter resets;
            // Two fingers lifting in one frame, then taps through the coins' flight and the
            // splash's fade (some land on the cover).
            button->onClick.Invoke();
            button->onClick.Invoke();
            for (int tap = 0; tap < 6; ++tap) {
                test::Tap(session, button->gameObject());
                session.Idle(10);
            }
            session.Idle(60 * 4);
            EXPECT_EQ(resets.count, 1);
            EXPECT_EQ(LevelsManager::GetLevel(), next ? attempt + 1 : 10);
        }
    }
}

// The board can meet every goal, or run out of moves, before the first tap. The start screen then
// goes, the outcome's screen shows, the win screen counts this level's reward alone, and a later
// tap reports no start after the end.
TEST(ScreensPlay, ALevelDecidedBeforeTheFirstTapShowsItsOutcomeAndItsOwnRewardOnly) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        RecordingAnalyticsBackend analytics;
        struct Installed {
            explicit Installed(AnalyticsBackend* b) { Analytics::SetBackend(b); }
            ~Installed() { Analytics::SetBackend(nullptr); }
        } installed(&analytics);
        {
            GameSession session(test::ShippedLevel(1));
            std::string error;
            ASSERT_TRUE(session.Start(error)) << error;
            ASSERT_TRUE(test::PlayMoves(session, "R0+1 R0+1")); // level 1 pays 5
            session.Idle(120);
            World& world = session.GetWorld();
            world.FindObjectOfType<WinScreen>()->nextButton->onClick.Invoke();
            session.Idle(60 * 4);
            ASSERT_EQ(LevelsManager::GetLevel(), 2);
            auto* start = world.FindObjectOfType<StartScreen>(true);
            auto* win = world.FindObjectOfType<WinScreen>(true);
            auto* fail = world.FindObjectOfType<FailScreen>(true);
            ASSERT_TRUE(start->IsShown());

            // As the level controller asks when the board decides the level by itself.
            GlobalGameManager::GlobalGameManagerStateGame* game = GlobalGameManager::GetInstance()->GetGameState();
            if (won) game->TrySuccessGame();
            else game->TryLoseGame();
            session.Idle(60);
            EXPECT_FALSE(start->IsShown());
            EXPECT_EQ(win->IsShown(), won);
            EXPECT_EQ(fail->IsShown(), !won);
            if (won) {
                EXPECT_EQ(win->totalCoinsCountText->text, "10") << "level 2 pays 10; level 1's 5 are not counted again";
            }

            test::TapBelowTheBoard(session);
            session.Idle(10);
            EXPECT_FALSE(game->IsGameStarted);
            ASSERT_FALSE(analytics.reports.empty());
            EXPECT_EQ(analytics.reports.back().event, won ? AnalyticsLevelEvent::Completed : AnalyticsLevelEvent::Failed);
            EXPECT_EQ(analytics.reports.back().level, 2);
        }
    }
}

} // namespace
} // namespace wg::sim
