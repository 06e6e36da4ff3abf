/*
 * Compares HeapSort with std::sort over a table of integer ranges in both directions, then sorts
 * structs that own strings to see that a whole element moves with its key. Inputs are copied
 * before each sort, so the runs do not affect one another.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Sort.h"

namespace wg {
namespace {

// Every shape of input against the library's sort: the two must agree wherever no two elements
// compare equal, and on equal integers, which cannot be told apart.
TEST(HeapSort, OrdersLikeTheLibrarySort) {
    std::vector<std::vector<int64_t>> inputs = {
        {}, {7}, {2, 1}, {1, 2}, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1},
        {3, 3, 3}, {5, 1, 5, 1, 5}, {-4, 1LL << 40, 0, -(1LL << 40), 9},
    };
    std::vector<int64_t> large;
    // Since 1009 is prime and does not divide 7919, the 1000 values are distinct and scattered
    // between -500 and 508: i = 0 gives -500, i = 1 gives 856 - 500 = 356.
    for (int i = 0; i < 1000; ++i) large.push_back((i * 7919) % 1009 - 500);
    inputs.push_back(large);
    for (const std::vector<int64_t>& input : inputs) {
        SCOPED_TRACE(::testing::PrintToString(input));
        std::vector<int64_t> expected = input;
        std::sort(expected.begin(), expected.end());
        std::vector<int64_t> ascending = input;
        HeapSort(ascending.begin(), ascending.end());
        EXPECT_EQ(ascending, expected);
        std::vector<int64_t> descending = input;
        HeapSort(descending.begin(), descending.end(), [](int64_t a, int64_t b) { return a > b; });
        // Reversing the ascending result is a valid expectation for the greater-than order because
        // equal integers are interchangeable.
        EXPECT_EQ(descending, std::vector<int64_t>(expected.rbegin(), expected.rend()));
    }
}

TEST(HeapSort, MovesOwningElementsByKey) {
    struct Named {
        std::string name;
        int payload;
    };
    // The names differ from one another, so one order is right and stability plays no part. The
    // long name needs heap storage, which exercises moves of owned memory as well as of short
    // strings.
    std::vector<Named> items = {{"pear", 1}, {"apple-with-a-name-past-the-short-buffer", 2}, {"fig", 3}, {"", 4}};
    HeapSort(items.begin(), items.end(), [](const Named& a, const Named& b) { return a.name < b.name; });
    std::vector<std::string> names;
    std::vector<int> payloads;
    for (const Named& n : items) {
        names.push_back(n.name);
        payloads.push_back(n.payload);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "apple-with-a-name-past-the-short-buffer", "fig", "pear"}));
    EXPECT_EQ(payloads, (std::vector<int>{4, 2, 3, 1})) << "each value travels with its key";
}

} // namespace
} // namespace wg
