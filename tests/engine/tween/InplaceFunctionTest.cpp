/*
 * Checks the callable holder that keeps its target in a fixed inline buffer, and the lighter
 * FunctionRef. Tracked captures count the live copies and AllocationScope counts heap use, so the
 * tests can follow each copy, move and reset by numbers. The table of HolderCase rows takes
 * different kinds of callable through the same sequence of operations. An empty holder can be
 * called: it does nothing and returns a zero value.
 */
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/FunctionRef.h"
#include "engine/core/InplaceFunction.h"
#include "tests/support/AllocCounter.h"

namespace wg {
namespace {

// Counts live copies so a test can see every capture destroyed exactly once.
struct Tracked {
    explicit Tracked(int* counter) : live(counter) { ++*live; }
    Tracked(const Tracked& other) noexcept : live(other.live) { ++*live; }
    // A move also adds one, because the moved-from object still exists and takes one away when its
    // own destructor runs.
    Tracked(Tracked&& other) noexcept : live(other.live) { ++*live; }
    // Without assignment, a holder has to replace its target by destroying the old one and
    // constructing the new one.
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
    // A null function pointer must give an empty holder, not one that holds a callable and jumps
    // to null when called.
    InplaceFunction<void()> fromNullPointer = nullPointer;
    EXPECT_FALSE(fromNullPointer);
}

TEST(InplaceFunction, CopiesAndMovesKeepCapturesAndDestroyThemOnce) {
    int live = 0;
    {
        Tracked tracked(&live);
        InplaceFunction<int()> a = [tracked] { return *tracked.live; };
        // One for the local and one for the capture inside a; the temporary lambda is already
        // gone.
        EXPECT_EQ(live, 2);
        InplaceFunction<int()> b = a;
        EXPECT_EQ(live, 3);
        InplaceFunction<int()> c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(live, 3);
        // The capture b held is destroyed and a copy of c's takes its place, so the count stays at
        // 3.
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
    // Stored as an ordinary callable, the empty holder would make the larger one look set, so the
    // conversion has to check for emptiness.
    InplaceFunction<void(), 64> stillNone = none;
    EXPECT_FALSE(stillNone);
}

TEST(InplaceFunction, NeverAllocates) {
    test::AllocationScope scope;
    int sum = 0;
    struct Big {
        int values[10];
    } big{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    // The ten ints take 40 bytes and the reference usually 8 more on a 64-bit platform, which
    // fills the 48-byte buffer. Each run adds 55, so f and h together give 110.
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

int AddTwo(int x) { return x + 2; }

using IntFn = InplaceFunction<int(int)>;

// Every kind of callable the game stores: each is made holding one Tracked (or none), so the
// live count shows a capture copied or destroyed once too often.
struct HolderCase {
    const char* name;
    // Builds the holder around a Tracked on the given counter, or ignores the counter when nothing
    // is counted. The counter must outlive the result.
    IntFn (*make)(int* live);
    int expected; // the result for 1 while one copy is live
};

const HolderCase kHolderCases[] = {
    {"captureless", [](int*) -> IntFn { return [](int x) { return x + 1; }; }, 2},
    {"free function", [](int*) -> IntFn { return &AddTwo; }, 3},
    {"pointer capture, copied as bytes", [](int* live) -> IntFn { return [live](int x) { return x + (live != nullptr ? 10 : 0); }; }, 11},
    {"owning capture", [](int* live) -> IntFn { return [t = Tracked(live)](int x) { return x + (t.live != nullptr ? 4 : 0); }; }, 5},
    {"fills the buffer",
     [](int* live) -> IntFn {
         // The padding takes up what Tracked leaves of the buffer. The value 5 sits in its last
         // byte, so a copy that stopped short would change the result 1 + 5 + 1 = 7.
         std::array<char, IntFn::kCapacity - sizeof(Tracked)> pad{};
         pad.back() = 5;
         return [t = Tracked(live), pad](int x) { return x + pad.back() + (t.live != nullptr ? 1 : 0); };
     },
     7},
    {"smaller holder, taken over",
     [](int* live) -> IntFn {
         // The callable has to pass from the small holder into an IntFn on return, and the local
         // is then destroyed, leaving one live copy.
         InplaceFunction<int(int), 16> small = [t = Tracked(live)](int x) { return x + 100 + (t.live != nullptr ? 1 : 0); };
         return small;
     },
     102},
};

TEST(InplaceFunction, EveryKindOfCallableSurvivesCopyMoveAndResetWithoutTheHeap) {
    for (const HolderCase& c : kHolderCases) {
        // Set before the allocation scope opens, so any heap use by the test framework's message
        // is not counted.
        SCOPED_TRACE(c.name);
        int live = 0;
        {
            test::AllocationScope scope;
            IntFn f = c.make(&live);
            // Lets one sequence serve both kinds: the expected counts below are multiples of it
            // and stay 0 for callables that own nothing.
            const int owned = live; // 1 for an owning capture, else 0
            ASSERT_TRUE(f);
            EXPECT_EQ(f(1), c.expected);

            IntFn copy = f;
            EXPECT_EQ(live, 2 * owned);
            IntFn moved = std::move(f);
            EXPECT_FALSE(f);
            EXPECT_EQ(f(1), 0) << "a moved-from holder is empty";
            EXPECT_EQ(live, 2 * owned);
            EXPECT_EQ(moved(1), c.expected);

            f = moved; // reused after the move
            EXPECT_EQ(f(1), c.expected);
            // The copies in f, copy and moved are all alive at this point.
            EXPECT_EQ(live, 3 * owned);
            moved = std::move(copy); // over a live one: the old callable goes
            EXPECT_FALSE(copy);
            EXPECT_EQ(live, 2 * owned);
            moved.Reset();
            EXPECT_FALSE(moved);
            EXPECT_EQ(moved(1), 0);
            EXPECT_EQ(live, owned);
            // Destroying the old target before copying would lose the callable here, since source
            // and destination are the same.
            f = f; // self-assignment keeps it
            EXPECT_EQ(f(1), c.expected);
            EXPECT_EQ(scope.Count(), 0u);
        }
        EXPECT_EQ(live, 0);
    }
}

TEST(InplaceFunction, ASmallerHolderMovedInLeavesItsSourceEmpty) {
    int live = 0;
    {
        InplaceFunction<void(), 16> small = [t = Tracked(&live)] {};
        InplaceFunction<void(), 64> big = std::move(small);
        EXPECT_FALSE(small);
        EXPECT_TRUE(big);
        // The capture was moved and its source destroyed at once, not left in the small holder
        // until the end of the scope.
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

TEST(InplaceFunction, ReturnsReferencesAndMoveOnlyResults) {
    std::string text = "kept";
    // The explicit return type matters: without it the lambda would return a copy, and the append
    // below would not reach text.
    InplaceFunction<std::string&()> get = [&text]() -> std::string& { return text; };
    get() += "!";
    EXPECT_EQ(text, "kept!");
    InplaceFunction<std::string(std::string)> twice = [](std::string s) { return s + s; };
    EXPECT_EQ(twice("ab"), "abab");
}

TEST(FunctionRef, CallsTheBoundCallableAndAnEmptyOneDoesNothing) {
    int calls = 0;
    auto count = [&calls](int by) { calls += by; return calls; };
    // The callable is a named local that outlives the reference, so the calls stay valid even if
    // only its address is kept. The total goes from 2 to 5 across the calls, as both act on the
    // same counter.
    FunctionRef<int(int)> ref = count;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref(2), 2);
    EXPECT_EQ(ref(3), 5);
    FunctionRef<int(int)> none = nullptr;
    EXPECT_FALSE(none);
    EXPECT_EQ(none(4), 0);
    EXPECT_EQ(calls, 5);
}

// A capture of a double or a 64-bit integer needs 8-byte alignment even where a pointer needs 4
// (32-bit WebAssembly); the buffer must honour it wherever the holder itself sits.
TEST(InplaceFunction, KeepsWideScalarCapturesAligned) {
    static_assert(InplaceFunction<void()>::kAlignment >= alignof(double));
    static_assert(InplaceFunction<void()>::kAlignment >= alignof(long long));
    static_assert(InplaceFunction<void()>::kAlignment >= alignof(long double));
    // The char in front would push the holder to an odd offset unless its own alignment makes the
    // compiler insert padding.
    struct Packed {
        char tag;
        InplaceFunction<double()> f;
    };
    Packed holders[3];
    for (int i = 0; i < 3; ++i) {
        const double scale = 0.5 * i;
        // Shifts of 40 to 42 need more than 32 bits, so a capture cut to its low half would give a
        // wrong sum.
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
