/*
 * Checks the order in which a colour pattern provider hands out block patterns, and what it
 * answers when it has none. Each test builds a provider from patterns, an optional goals
 * controller and a difficulty, then calls StartOver before asking for anything. Difficulty 0 tests
 * expect the listed order, with patterns of open goal colours moved forward, and the difficulty 1
 * test expects a shuffle driven by the global random seed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/board/GoalsController.h"
#include "game/board/SimpleColorMatrixProvider.h"
#include "tests/game/board/TurnFixture.h"

namespace wg::test {
namespace {

class SimpleColorMatrixProviderTest : public GameWorldTest {
protected:
    GoalsController& Goals(std::vector<LevelGoal> goals) {
        GameObject& object = world().CreateObject("Goals");
        auto& controller = object.AddComponent<GoalsController>();
        controller.SetGoals(goals);
        return controller;
    }

    // The order as each pattern's top-row letters.
    static std::vector<std::string> Order(const SimpleColorMatrixProvider& provider) {
        std::vector<std::string> out;
        for (const auto& matrix : provider.Matrices()) {
            std::string letters;
            const ColorMatrix cells = matrix->ToColorMatrix();
            // Only the top row is read, so patterns used with this helper must differ there:
            // {"rg", "gg"} becomes "rg". front() also needs at least one row.
            for (JellyColorType cell : cells.front()) letters += LetterOfColor(cell);
            out.push_back(letters);
        }
        return out;
    }

    const std::vector<ColorTypeMatrix> greenRedgreenBlue{PatternOf({"gg", "gg"}), PatternOf({"rg", "gg"}),
                                                         PatternOf({"bb", "bb"})};
};

TEST_F(SimpleColorMatrixProviderTest, DifficultyZeroPutsPatternsWithOpenGoalColoursFirstKeepingTheirOrder) {
    GoalsController& goals = Goals({{JellyColorType::red, 3}, {JellyColorType::blue, 2}});
    SimpleColorMatrixProvider provider(greenRedgreenBlue, &goals, 0.0f);
    provider.StartOver();
    EXPECT_EQ(Order(provider), (std::vector<std::string>{"rg", "bb", "gg"}));
}

TEST_F(SimpleColorMatrixProviderTest, GoalsAllReachedKeepTheOrder) {
    // A remaining amount of 0 means the goal is reached, so neither red nor blue pulls its pattern
    // ahead of "gg".
    GoalsController& goals = Goals({{JellyColorType::red, 0}, {JellyColorType::blue, 0}});
    SimpleColorMatrixProvider provider(greenRedgreenBlue, &goals, 0.0f);
    provider.StartOver();
    EXPECT_EQ(Order(provider), (std::vector<std::string>{"gg", "rg", "bb"}));
}

TEST_F(SimpleColorMatrixProviderTest, HandsOutEachPatternOncePerRoundThenOnlyTheRandomFallback) {
    // A null goals controller is accepted, and difficulty 0 then keeps the listed order, which the
    // handed[1] check below relies on.
    SimpleColorMatrixProvider provider(greenRedgreenBlue, nullptr, 0.0f);
    provider.StartOver();
    std::vector<const ColorMatrix*> handed;
    while (provider.HasNextColorMatrix()) handed.push_back(provider.ProvideNextColorMatrix());
    // This must stop the test on failure, because handed[0] and handed[1] are indexed further
    // down.
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(provider.ProvideNextColorMatrix(), nullptr);
    const ColorMatrix* fallback = provider.ProvideRandomColorMatrix();
    EXPECT_NE(std::find(handed.begin(), handed.end(), fallback), handed.end()) << "the fallback is one of the patterns";
    EXPECT_FALSE(provider.HasNextColorMatrix()) << "the fallback does not move the round on";

    // A new round hands out the same converted matrices: blocks share them.
    provider.StartOver();
    EXPECT_EQ(provider.ProvideNextColorMatrix(), handed[0]);
    EXPECT_EQ(*handed[1], (ColorMatrix{{JellyColorType::red, JellyColorType::green}, {JellyColorType::green, JellyColorType::green}}));
}

TEST_F(SimpleColorMatrixProviderTest, DifficultyOneShufflesRepeatablyForASeed) {
    std::vector<ColorTypeMatrix> many;
    for (const char* letters : {"rr", "gg", "pp", "yy", "bb", "rg"}) many.push_back(PatternOf({letters, letters}));
    auto orderFor = [&](uint64_t seed) {
        // Seeding comes before the provider is built, so both runs for a seed start from the same
        // random state.
        Random::SeedAll(seed);
        SimpleColorMatrixProvider provider(many, nullptr, 1.0f);
        provider.StartOver();
        return Order(provider);
    };
    const std::vector<std::string> designed{"rr", "gg", "pp", "yy", "bb", "rg"};
    // A fair shuffle may return the designed order for some seed, so one differing order among the
    // five seeds is enough.
    bool anyShuffled = false;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        EXPECT_EQ(orderFor(seed), orderFor(seed)) << "seed " << seed;
        anyShuffled = anyShuffled || orderFor(seed) != designed;
    }
    EXPECT_TRUE(anyShuffled);
}

TEST_F(SimpleColorMatrixProviderTest, NoPatternsAnswerNothingAndReportOnce) {
    SimpleColorMatrixProvider provider({}, nullptr, 0.0f);
    provider.StartOver();
    EXPECT_FALSE(provider.HasNextColorMatrix());
    EXPECT_EQ(provider.ProvideNextColorMatrix(), nullptr);
    EXPECT_EQ(provider.ProvideRandomColorMatrix(), nullptr);
    // The second round asks again on purpose: the error count below must still be 1, not one per
    // round or per request.
    provider.StartOver();
    EXPECT_EQ(provider.ProvideRandomColorMatrix(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Joined();
}

} // namespace
} // namespace wg::test
