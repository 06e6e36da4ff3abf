/*
 * Tests the two things a delegate must get right: when two of them count as equal, and that a call
 * reaches its target. Equality matters because a handler is unsubscribed with a freshly built
 * delegate that must match the stored one. The identity test goes through a table of pairs, and
 * the call test covers a base method on a derived object, a const method and a free function.
 */
#include "game/framework/Delegate.h"

#include <gtest/gtest.h>

namespace wg {
namespace {

struct Base {
    int total = 0;
    void OnAdd(int n) { total += n; }
    void OnAddTwice(int n) { total += 2 * n; }
    int Peek(int n) const { return total + n; }
};
struct Other {
    int pad = 0;
};
// Base is not the first base, so a Derived* and its Base* differ.
struct Derived : Other, Base {};

int g_freeTotal = 0;
void AddFree(int n) { g_freeTotal += n; }
// Its body differs from AddFree, so a linker that folds identical functions cannot give both the
// same address.
void AddFreeOther(int n) { g_freeTotal -= n; }

using IntDelegate = Delegate<void(int)>;

TEST(Delegate, IdentityIsReceiverAndMethod) {
    Base x, y;
    Derived derived;
    struct Case {
        const char* name;
        IntDelegate first;
        IntDelegate second;
        bool equal;
    };
    const Case cases[] = {
        {"same pair", IntDelegate::Bind<&Base::OnAdd>(&x), IntDelegate::Bind<&Base::OnAdd>(&x), true},
        {"other receiver", IntDelegate::Bind<&Base::OnAdd>(&x), IntDelegate::Bind<&Base::OnAdd>(&y), false},
        {"other method", IntDelegate::Bind<&Base::OnAdd>(&x), IntDelegate::Bind<&Base::OnAddTwice>(&x), false},
        {"derived and base pointer", IntDelegate::Bind<&Base::OnAdd>(&derived),
         IntDelegate::Bind<&Base::OnAdd>(static_cast<Base*>(&derived)), true},
        {"deduced signature", Bind<&Base::OnAdd>(&x), IntDelegate::Bind<&Base::OnAdd>(&x), true},
        {"same free function", IntDelegate::Bind<&AddFree>(), Bind<&AddFree>(), true},
        {"other free function", IntDelegate::Bind<&AddFree>(), IntDelegate::Bind<&AddFreeOther>(), false},
        {"unbound and bound", IntDelegate{}, IntDelegate::Bind<&AddFree>(), false},
        {"two unbound", IntDelegate{}, IntDelegate{}, true},
    };
    // Each case is judged by operator== alone; no handler is run.
    for (const Case& c : cases) EXPECT_EQ(c.first == c.second, c.equal) << c.name;
}

TEST(Delegate, CallsTheBoundTarget) {
    Derived derived;
    const auto viaDerived = IntDelegate::Bind<&Base::OnAdd>(&derived);
    viaDerived(3);
    EXPECT_EQ(derived.total, 3);

    const Base& constBase = derived;
    // A const method can be bound to a const receiver. Peek adds 4 to the total of 3 left by the
    // call above and changes nothing.
    const auto peek = Delegate<int(int)>::Bind<&Base::Peek>(&constBase);
    EXPECT_EQ(peek(4), 7);

    // The total is a global, so it is reset before the call that is measured.
    g_freeTotal = 0;
    Bind<&AddFree>()(5);
    EXPECT_EQ(g_freeTotal, 5);

    EXPECT_FALSE(IntDelegate{}.IsBound());
    EXPECT_TRUE(viaDerived.IsBound());
    EXPECT_TRUE(viaDerived.IsReceiverAlive()); // untracked receivers always count as alive
}

} // namespace
} // namespace wg
