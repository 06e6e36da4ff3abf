#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/InplaceFunction.h"
#include "tests/support/AllocCounter.h"

namespace wg {
namespace {

// Counts live copies so a test can see every capture destroyed exactly once.
struct Tracked {
    explicit Tracked(int* counter) : live(counter) { ++*live; }
    Tracked(const Tracked& other) noexcept : live(other.live) { ++*live; }
    Tracked(Tracked&& other) noexcept : live(other.live) { ++*live; }
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { --*live; }
    int* live;
};

TEST(InplaceFunction, CallsWithArgumentsAndReturnsTheResult) {
    int base = 10;
    InplaceFunction<int(int, int)> add = [&base](int a, int b) { return base + a + b; };
    EXPECT_EQ(add(1, 2), 13);
    InplaceFunction<void(int&)> bump = [](int& v) { ++v; };
    bump(base);
    EXPECT_EQ(base, 11);
}

TEST(InplaceFunction, EmptyIsFalseAndCallingItDoesNothing) {
    InplaceFunction<int()> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty(), 0);
    InplaceFunction<void()> fromNull = nullptr;
    EXPECT_FALSE(fromNull);
    fromNull();
    void (*nullPointer)() = nullptr;
    InplaceFunction<void()> fromNullPointer = nullPointer;
    EXPECT_FALSE(fromNullPointer);
}

TEST(InplaceFunction, CopiesAndMovesKeepCapturesAndDestroyThemOnce) {
    int live = 0;
    {
        Tracked tracked(&live);
        InplaceFunction<int()> a = [tracked] { return *tracked.live; };
        EXPECT_EQ(live, 2);
        InplaceFunction<int()> b = a;
        EXPECT_EQ(live, 3);
        InplaceFunction<int()> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(live, 3);
        b = c;
        EXPECT_EQ(live, 3);
        c = nullptr;
        EXPECT_EQ(live, 2);
        EXPECT_EQ(b(), 2);
    }
    EXPECT_EQ(live, 0);
}

TEST(InplaceFunction, WrapsASmallerHolderAndStaysEmptyForAnEmptyOne) {
    int calls = 0;
    InplaceFunction<void(), 16> small = [&calls] { ++calls; };
    InplaceFunction<void(), 64> big = small;
    big();
    EXPECT_EQ(calls, 1);
    InplaceFunction<void(), 16> none;
    InplaceFunction<void(), 64> stillNone = none;
    EXPECT_FALSE(stillNone);
}

TEST(InplaceFunction, NeverAllocates) {
    test::AllocationScope scope;
    int sum = 0;
    struct Big {
        int values[10];
    } big{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    InplaceFunction<void(), 48> f = [&sum, big] {
        for (int v : big.values) sum += v;
    };
    InplaceFunction<void(), 48> g = f;
    InplaceFunction<void(), 48> h = std::move(g);
    f();
    h();
    EXPECT_EQ(sum, 110);
    EXPECT_EQ(scope.Count(), 0u);
}

// A capture of a double or a 64-bit integer needs 8-byte alignment even where a pointer needs 4
// (32-bit WebAssembly); the buffer must honour it wherever the holder itself sits.
TEST(InplaceFunction, KeepsWideScalarCapturesAligned) {
    static_assert(InplaceFunction<void()>::kAlignment >= alignof(double));
    static_assert(InplaceFunction<void()>::kAlignment >= alignof(long long));
    static_assert(InplaceFunction<void()>::kAlignment >= alignof(long double));
    struct Packed {
        char tag;
        InplaceFunction<double()> f;
    };
    Packed holders[3];
    for (int i = 0; i < 3; ++i) {
        const double scale = 0.5 * i;
        const long long offset = 1LL << (40 + i);
        holders[i].f = [scale, offset] { return scale + static_cast<double>(offset); };
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&holders[i].f) % alignof(double), 0u);
        EXPECT_DOUBLE_EQ(holders[i].f(), 0.5 * i + static_cast<double>(1LL << (40 + i)));
    }
}

} // namespace
} // namespace wg
