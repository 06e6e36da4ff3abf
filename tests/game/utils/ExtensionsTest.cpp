/*
 * Pins the small helpers for collections, random draws, remapping, vectors and number text, mostly
 * through tables of inputs and expected results. The random tests compare a helper's result with
 * draws replayed from a copied or equally seeded stream, or count the draws, so a helper that drew
 * more, fewer or in another order would fail. The fixture's captured log shows which bad inputs
 * are reported as errors and which are quietly accepted.
 */
#include "game/utils/Extensions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class ExtensionsTest : public test::GameWorldTest {};

TEST_F(ExtensionsTest, ShuffleDrawsOncePerSwapFromItsOwnStream) {
    struct Row {
        std::vector<int> list;
        uint64_t draws;
    };
    // A list of n elements costs n - 1 draws, so five cost four, while an empty or single list
    // costs none. The loop takes each row by value, which lets Shuffle change its list.
    for (Row row : {Row{{}, 0}, Row{{7}, 0}, Row{{1, 2}, 1}, Row{{1, 2, 3, 4, 5}, 4}}) {
        const std::vector<int> original = row.list;
        const uint64_t shuffleBefore = Random::Shuffle().DrawCount();
        const uint64_t gameplayBefore = Random::Gameplay().DrawCount();
        Extensions::Shuffle(row.list);
        EXPECT_EQ(Random::Shuffle().DrawCount() - shuffleBefore, row.draws);
        // Shuffling must leave the gameplay stream where it was, or every later gameplay draw for
        // the same seed would change.
        EXPECT_EQ(Random::Gameplay().DrawCount(), gameplayBefore);
        EXPECT_TRUE(std::is_permutation(row.list.begin(), row.list.end(), original.begin(), original.end()));
    }
}

TEST_F(ExtensionsTest, ShuffleIsRepeatableForASeedAndReachesEveryOrderEvenly) {
    // The exact order a seed gives is pinned by the golden traces; here, that one seed always gives
    // the same order, and that no order is favoured or never dealt (an off-by-one in the draw
    // range leaves some out, or keeps the first element in place too often).
    std::array<int, 6> first = {0, 1, 2, 3, 4, 5};
    std::array<int, 6> again = first;
    RandomStream a(99), b(99);
    Extensions::Shuffle(first, a);
    Extensions::Shuffle(again, b);
    EXPECT_EQ(first, again);

    std::map<std::array<int, 3>, int> dealt;
    RandomStream stream(7);
    constexpr int kDeals = 6000;
    for (int i = 0; i < kDeals; ++i) {
        std::array<int, 3> list = {0, 1, 2};
        Extensions::Shuffle(list, stream);
        ++dealt[list];
    }
    EXPECT_EQ(dealt.size(), 6u) << "every order of three is dealt";
    // With 6000 deals over six orders each is expected 1000 times, and the tolerance is a fifth of
    // that, so 800 to 1200 passes. The seed is fixed, so the counts do not vary from run to run.
    for (const auto& [order, count] : dealt)
        EXPECT_NEAR(count, kDeals / 6, kDeals / 6 / 5) << order[0] << order[1] << order[2];
}

TEST_F(ExtensionsTest, RandomElementAndIndexUseTheGameplayStream) {
    const std::vector<int> values = {10, 20, 30};
    // A copy of the stream: it repeats the draws the helpers are about to make without advancing
    // the real one. Both helpers must use a single Range(0, 3) each for the second comparison to
    // stay in step.
    RandomStream replay = Random::Gameplay();
    const int index = Extensions::GetRandomIndex(values);
    EXPECT_EQ(index, replay.Range(0, 3));
    const int element = Extensions::GetRandomElement(values);
    EXPECT_EQ(element, values[static_cast<size_t>(replay.Range(0, 3))]);

    RandomStream other(5), otherReplay(5);
    EXPECT_EQ(Extensions::GetRandomIndex(values, other), otherReplay.Range(0, 3));
}

TEST_F(ExtensionsTest, RandomPickFromAnEmptyCollectionIsReportedWithoutADraw) {
    const std::vector<std::string> empty;
    const uint64_t before = Random::Gameplay().DrawCount();
    // An empty collection has no valid index, so the index helper gives -1 and the element helper
    // a default-constructed value. Each call logs one error, hence the two counted below.
    EXPECT_EQ(Extensions::GetRandomIndex(empty), -1);
    EXPECT_EQ(Extensions::GetRandomElement(empty), "");
    EXPECT_EQ(Random::Gameplay().DrawCount(), before);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(ExtensionsTest, CircleIndexWrapsBothWays) {
    struct Row {
        int index, size, expected;
    };
    // A remainder in C++ keeps the sign of the dividend, so negative indexes need a correction: -6
    // in 5 leaves -1, and adding 5 gives 4. INT_MIN leaves -3 and so gives 2; it is here because
    // its negation does not fit in an int. With a size of zero or less there is nothing to wrap
    // around, and the index comes back unchanged.
    const Row rows[] = {{-1, 5, 4}, {5, 5, 0},   {-5, 5, 0},   {7, 5, 2},   {3, 0, 3},  {0, 5, 0},
                        {4, 5, 4},  {-6, 5, 4},  {-11, 5, 4},  {12, 5, 2},  {0, 1, 0},  {-3, 1, 0},
                        {INT_MIN, 5, 2}, {INT_MAX, 5, 2}, {-3, -2, -3}};
    for (const Row& row : rows)
        EXPECT_EQ(Extensions::CalculateCircleIndex(row.index, row.size), row.expected)
            << row.index << " in " << row.size;

    const std::array<char, 3> letters = {'a', 'b', 'c'};
    EXPECT_EQ(Extensions::CalculateCircleIndex(-1, letters), 2);
    EXPECT_EQ(Extensions::GetElementWithCircleIndex(letters, -1), 'c');
    EXPECT_EQ(Extensions::GetElementWithCircleIndex(letters, 4), 'b');
    // Wrapping is normal use and logs nothing; only the empty collection below logs an error, and
    // it yields a default value of 0.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Extensions::GetElementWithCircleIndex(std::vector<int>{}, 3), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ExtensionsTest, FillFromToExcludesTheEnd) {
    EXPECT_EQ(Extensions::CreateFillFromToArray(2, 5), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Extensions::CreateFillFromToArray(-2, 1), (std::vector<int>{-2, -1, 0}));
    EXPECT_TRUE(Extensions::CreateFillFromToArray(4, 4).empty());
    // A start beyond the end gives an empty list rather than a countdown or a negative length.
    EXPECT_TRUE(Extensions::CreateFillFromToArray(5, 2).empty());
    // The largest end an int can hold: the fill has to stop there without stepping past INT_MAX.
    EXPECT_EQ(Extensions::CreateFillFromToArray(INT_MAX - 1, INT_MAX), (std::vector<int>{INT_MAX - 1}));
}

TEST_F(ExtensionsTest, ForEachPassesElementsAndIndexes) {
    const std::list<std::string> words = {"a", "b", "c"};
    std::string joined;
    Extensions::ForEach(words, [&](const std::string& w) { joined += w; });
    EXPECT_EQ(joined, "abc");

    std::vector<int> indexes;
    // A callback with two parameters also receives a running index. A std::list has no subscript,
    // so the index has to be counted during the walk.
    Extensions::ForEach(words, [&](const std::string&, int i) { indexes.push_back(i); });
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));

    std::vector<int> values = {1, 2};
    Extensions::ForEach(values, [](int& v) { v *= 10; });
    EXPECT_EQ(values, (std::vector<int>{10, 20}));

    // A null pointer to a collection counts as empty: the callback is not called.
    const std::vector<int>* none = nullptr;
    int calls = 0;
    Extensions::ForEach(none, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(ExtensionsTest, RemapIsUnclampedAndNeverNaN) {
    struct Row {
        float value, from1, to1, from2, to2, expected;
    };
    // The value's fraction of the source span is applied to the target span: 3 in [0, 4] is 0.75,
    // and 1 + 0.75 * -2 gives -0.5. Values outside the source extrapolate, and either span may run
    // backwards. For the empty span both cases matter, since 4 / 0 would give infinity and 0 / 0
    // NaN.
    const Row rows[] = {
        {5, 0, 10, 0, 1, 0.5f},  {15, 0, 10, 0, 1, 1.5f},  {-5, 0, 10, 0, 1, -0.5f},
        {5, 10, 0, 0, 1, 0.5f},  {2, 0, 4, 10, 20, 15.0f}, {3, 0, 4, 1, -1, -0.5f},
        {7, 3, 3, 2, 9, 2.0f},   {3, 3, 3, 2, 9, 2.0f},    // empty source span: the target's start
    };
    for (const Row& row : rows) {
        const float result = Extensions::Remap(row.value, row.from1, row.to1, row.from2, row.to2);
        EXPECT_FALSE(std::isnan(result));
        EXPECT_FLOAT_EQ(result, row.expected) << row.value << " from [" << row.from1 << ", " << row.to1 << "]";
    }
    EXPECT_FLOAT_EQ(Extensions::Remap(5, 0, 10, 0, 1), 0.5f); // integer value
}

TEST_F(ExtensionsTest, RandomRangesAndVectorDrawOrder) {
    RandomStream replay = Random::Gameplay();
    const float v = Extensions::GetRandom(2.0f);
    EXPECT_FLOAT_EQ(v, replay.Range(-2.0f, 2.0f));
    const float w = Extensions::GetRandom(glm::vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(w, replay.Range(3.0f, 4.0f));
    EXPECT_GE(w, 3.0f);
    EXPECT_LE(w, 4.0f);
    const glm::vec3 r = Extensions::GetRandomVector3(1.0f);
    // Drawn in separate statements because C++ leaves the evaluation order of constructor
    // arguments open; written inside the glm::vec3 call, the draws could land on the wrong axes.
    const float x = replay.Range(-1.0f, 1.0f);
    const float y = replay.Range(-1.0f, 1.0f);
    const float z = replay.Range(-1.0f, 1.0f);
    EXPECT_EQ(r, glm::vec3(x, y, z));
}

TEST_F(ExtensionsTest, NewSetReplacesOneComponent) {
    // The helpers take temporaries and return the changed vector. Exact comparison is fine because
    // components are copied, not computed.
    EXPECT_EQ(Extensions::NewSetX(glm::vec2(1, 2), 9), glm::vec2(9, 2));
    EXPECT_EQ(Extensions::NewSetY(glm::vec2(1, 2), 9), glm::vec2(1, 9));
    EXPECT_EQ(Extensions::NewSetX(glm::vec3(1, 2, 3), 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(Extensions::NewSetY(glm::vec3(1, 2, 3), 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(Extensions::NewSetZ(glm::vec3(1, 2, 3), 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(Extensions::NewSetAlpha01(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), 0.5f), glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST_F(ExtensionsTest, AbbreviationTable) {
    struct Row {
        int n;
        const char* text;
    };
    // Thousands keep up to one decimal, millions two and billions three, with trailing zeros
    // dropped: 12345 is 12.345 thousand and becomes 12.3K. The suffix is chosen before rounding,
    // which is why 999950 reads 1000K and not 1M. Halves round away from zero. INT_MIN has no
    // positive int counterpart, so its sign needs care.
    const Row rows[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1K"},
        {-1000, "-1K"},
        {1049, "1K"},
        {1050, "1.1K"},       // half rounds up
        {-1050, "-1.1K"},     // and away from zero below it
        {1149, "1.1K"},
        {1150, "1.2K"},
        {1999, "2K"},
        {12345, "12.3K"},
        {999949, "999.9K"},
        {999950, "1000K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1005000, "1.01M"},   // half
        {1004999, "1M"},
        {1234567, "1.23M"},
        {-1234567, "-1.23M"},
        {10100000, "10.1M"},
        {999999999, "1000M"},
        {1000000000, "1B"},
        {1000500000, "1.001B"}, // half
        {1000499999, "1B"},
        {2147483647, "2.147B"},
        {INT_MIN, "-2.147B"},
        {-2147483647, "-2.147B"},
    };
    for (const Row& row : rows) EXPECT_EQ(Extensions::GetAbbreviation(row.n), row.text) << row.n;
}

} // namespace
} // namespace wg
