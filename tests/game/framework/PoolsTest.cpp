/*
 * Checks the two pooling schemes: TemplatePool, an object that serves copies of one template, and
 * PoolsManager, a static registry that finds its pools by element class. Elements count or log
 * their hook calls, so tests can tell a real hand-over from an ignored one. Both schemes switch an
 * element off on return and report a return of something that is not handed out. They differ in
 * choice: the first reuses the latest return, the second picks idle elements and templates at
 * random.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/framework/AutoReturnablePoolableParticle.h"
#include "game/framework/PoolsManager.h"
#include "game/framework/TemplatePool.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// ------------------------------------------------------------------ typed pools

class Piece : public Behaviour, public ITemplatePoolElement {
    WG_COMPONENT(Piece)
public:
    // Counts of hook calls; a rejected return must leave them unchanged.
    int retrieved = 0;
    int returned = 0;
    void OnRetrievedFromPool() override { ++retrieved; }
    void OnReturnedToPool() override { ++returned; }
};

class TemplatePoolTest : public test::GameWorldTest {
protected:
    Piece& MakeTemplate(const std::string& name) { return world().CreateTemplate(name).AddComponent<Piece>(); }
};

TEST_F(TemplatePoolTest, NamesInstancesInOrderAndReusesTheLastReturnedFirst) {
    TemplatePool<Piece> pool(MakeTemplate("Jelly"));
    // The pool starts empty, so each of these three retrievals makes a new copy, numbered from 0
    // in creation order.
    Piece* a = pool.RetrieveElement();
    Piece* b = pool.RetrieveElement();
    Piece* c = pool.RetrieveElement();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->gameObject().Name(), "Jelly (0)");
    EXPECT_EQ(b->gameObject().Name(), "Jelly (1)");
    EXPECT_EQ(c->gameObject().Name(), "Jelly (2)");
    EXPECT_TRUE(a->gameObject().ActiveInHierarchy());
    EXPECT_EQ(a->retrieved, 1);

    GameObject* holder = pool.ElementsHolder();
    ASSERT_NE(holder, nullptr);
    // The holder's name joins the element class and the template name, which keeps pools of the
    // same class apart under the common "pools" parent.
    EXPECT_EQ(holder->Name(), "pool.Piece.Jelly");
    ASSERT_NE(holder->transform().Parent(), nullptr);
    EXPECT_EQ(holder->transform().Parent()->gameObject().Name(), "pools");

    // After these two returns the stack is a, c. The retrievals below take c, then a, and the next
    // one finds it empty and creates number 3, the fourth copy.
    pool.ReturnElement(*a);
    pool.ReturnElement(*c);
    EXPECT_FALSE(c->gameObject().ActiveSelf());
    EXPECT_EQ(c->returned, 1);
    EXPECT_EQ(&c->transform().Parent()->gameObject(), holder);
    EXPECT_EQ(pool.RetrieveElement(), c) << "most recently returned first";
    EXPECT_EQ(pool.RetrieveElement(), a);
    EXPECT_EQ(a->gameObject().Name(), "Jelly (0)") << "a reused instance keeps its name";
    EXPECT_EQ(pool.RetrieveElement()->gameObject().Name(), "Jelly (3)");
    EXPECT_EQ(pool.CreatedElementsCount(), 4);
}

TEST_F(TemplatePoolTest, ReturningAnElementNotOutOfThePoolIsIgnored) {
    TemplatePool<Piece> pool(MakeTemplate("Block"));
    Piece* a = pool.RetrieveElement();
    pool.ReturnElement(*a);
    // The second return must change nothing: a duplicate entry on the stack would hand the same
    // instance to two callers.
    pool.ReturnElement(*a);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Block (0) is not out of this pool; return ignored."), 1u) << log.Joined();
    EXPECT_EQ(a->returned, 1);
    EXPECT_EQ(pool.InPoolCount(), 1u);

    Piece& stranger = world().CreateObject("stranger").AddComponent<Piece>();
    pool.ReturnElement(stranger);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // A rejected element is left as it was, still switched on, since the pool does not own it.
    EXPECT_TRUE(stranger.gameObject().ActiveSelf());

    // One return put it back once: two retrievals give two different instances.
    Piece* first = pool.RetrieveElement();
    Piece* second = pool.RetrieveElement();
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(TemplatePoolTest, ReturnAllTakesBackFromLastToFirst) {
    TemplatePool<Piece> pool(MakeTemplate("Jelly"));
    std::vector<Piece*> out = {pool.RetrieveElement(), pool.RetrieveElement(), pool.RetrieveElement()};
    // Goes through out[2], out[1], out[0], so the next retrievals repeat the original hand-out
    // order.
    pool.ReturnAllElements();
    EXPECT_EQ(pool.OutOfPoolCount(), 0u);
    for (Piece* p : out) EXPECT_EQ(p->returned, 1);
    // The first handed out was returned last, so it is on top of the stack.
    EXPECT_EQ(pool.RetrieveElement(), out[0]);
}

// Spares made ahead are what play hands out: no instantiation and no list growth afterwards.
TEST_F(TemplatePoolTest, SparesMadeAheadAreHandedOutWithoutAllocating) {
    TemplatePool<Piece> pool(MakeTemplate("Jelly"));
    // The number is a target for idle elements, not an amount to add, so asking for 2 when 4 are
    // idle creates none.
    ASSERT_TRUE(pool.KeepSpare(4));
    EXPECT_EQ(pool.CreatedElementsCount(), 4);
    EXPECT_EQ(pool.InPoolCount(), 4u);
    EXPECT_TRUE(pool.KeepSpare(2)) << "enough already";
    EXPECT_EQ(pool.CreatedElementsCount(), 4);

    std::vector<Piece*> out;
    // Reserved before counting starts; otherwise the growth of this vector would be charged to the
    // pool.
    out.reserve(4);
    test::AllocationScope scope;
    for (int i = 0; i < 4; ++i) out.push_back(pool.RetrieveElement());
    // The returns are inside the counted scope too, so putting elements back must not allocate
    // either.
    for (Piece* p : out) pool.ReturnElement(*p);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(pool.CreatedElementsCount(), 4);
}

TEST_F(TemplatePoolTest, DestroyingThePoolTakesItsIdleInstancesAlong) {
    auto pool = std::make_unique<TemplatePool<Piece>>(MakeTemplate("Jelly"));
    Piece* idle = pool->RetrieveElement();
    pool->ReturnElement(*idle);
    // A reference that can be asked whether its target lives, because the raw pointer must not be
    // followed once the pool has gone.
    const ObjectRef idleRef = idle->GetObjectRef();
    pool.reset();
    // One frame passes before the check, so the instance need not be gone the moment the pool is.
    Step(1);
    EXPECT_FALSE(idleRef.IsAlive());
}

// ------------------------------------------------------------------ the registry

std::vector<std::string> g_calls;

// Logs each hook as name and hook, so a test can check both the number and the order of calls.
class Coin : public PoolableElement {
    WG_COMPONENT(Coin)
public:
    void Subscribe() override { g_calls.push_back(gameObject().Name() + ".Subscribe"); }
    void Unsubscribe() override { g_calls.push_back(gameObject().Name() + ".Unsubscribe"); }
    void OnRetrieved() override { g_calls.push_back(gameObject().Name() + ".OnRetrieved"); }
    void OnReturned() override { g_calls.push_back(gameObject().Name() + ".OnReturned"); }
    void Deactivate() override {
        g_calls.push_back(gameObject().Name() + ".Deactivate");
        // Forwarded to the base, so that logging adds to the step and does not replace it.
        PoolableElement::Deactivate();
    }
};

// Answers false to the question ReturnAllElements asks, so a bulk return passes over it.
class Sticky : public PoolableElement {
    WG_COMPONENT(Sticky)
public:
    bool IsReturnToPoolWithAllElements() const override { return false; }
};

class PoolsManagerTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The log lives at namespace scope and outlasts a test, so it is emptied before each one.
        g_calls.clear();
    }
    template <class T>
    GameObject& AddTemplate(const std::string& name) {
        GameObject& t = world().CreateTemplate(name);
        t.AddComponent<T>();
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_TRUE(PoolsManager::AddTemplate(t));
        return t;
    }
};

TEST_F(PoolsManagerTest, RetrieveBuildsFromTemplateUnderAPersistentHolder) {
    AddTemplate<Coin>("InGameCoinImage");
    int seen = 0;
    Coin* coin = PoolsManager::RetrieveElement<Coin>([&](Coin& c) {
        ++seen;
        EXPECT_FALSE(c.gameObject().ActiveSelf()) << "handed to preCreate before it is switched on";
    });
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(seen, 1);
    // Elements here carry the template's plain name, without the running number that TemplatePool
    // adds.
    EXPECT_EQ(coin->gameObject().Name(), "InGameCoinImage");
    EXPECT_TRUE(coin->gameObject().ActiveInHierarchy());
    const GameObject& holder = coin->transform().Parent()->gameObject();
    EXPECT_EQ(holder.Name(), "pool.Coin");
    // The holder sits in the scene that survives scene loads, so pooled elements are not lost with
    // a level.
    EXPECT_EQ(holder.GetScene()->kind, SceneKind::DontDestroyOnLoad);
    EXPECT_EQ(PoolsManager::GetActiveElements(typeid(Coin)).size(), 1u);
    // The first Deactivate belongs to creation: a new copy is switched off before it is handed
    // over. Subscribe then comes before OnRetrieved.
    const std::vector<std::string> expected = {"InGameCoinImage.Deactivate", "InGameCoinImage.Subscribe",
                                               "InGameCoinImage.OnRetrieved"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(PoolsManagerTest, ReturnAllCallsEachHookOnceAndEmptiesTheActiveList) {
    AddTemplate<Coin>("Coin");
    AddTemplate<Sticky>("Sticky");
    for (int i = 0; i < 3; ++i) PoolsManager::RetrieveElement<Coin>();
    Sticky* sticky = PoolsManager::RetrieveElement<Sticky>();
    // Creating the three coins already logged one Deactivate each; without this the count below
    // would be 6 and not 3.
    g_calls.clear();

    PoolsManager::ReturnAllElements();
    EXPECT_TRUE(PoolsManager::GetActiveElements(typeid(Coin)).empty());
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Coin.Unsubscribe"), 3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Coin.OnReturned"), 3);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "Coin.Deactivate"), 3);
    EXPECT_EQ(PoolsManager::FindPool(typeid(Coin))->inactiveElements.size(), 3u);
    EXPECT_TRUE(sticky->gameObject().ActiveSelf()) << "a class that opts out stays handed out";
    EXPECT_EQ(PoolsManager::GetActiveElements(typeid(Sticky)).size(), 1u);
}

TEST_F(PoolsManagerTest, ADoubleReturnIsIgnoredWithAnError) {
    AddTemplate<Coin>("Coin");
    Coin* coin = PoolsManager::RetrieveElement<Coin>();
    PoolsManager::ReturnElement(*coin);
    // Clears the hooks of the valid return, so what is logged afterwards can only come from the
    // second one.
    g_calls.clear();
    PoolsManager::ReturnElement(*coin);
    EXPECT_TRUE(g_calls.empty()) << "no hook runs for an ignored return";
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Coin is not out of its pool; return ignored."), 1u) << log.Joined();
    EXPECT_EQ(PoolsManager::FindPool(typeid(Coin))->inactiveElements.size(), 1u);

    EXPECT_EQ(PoolsManager::RetrieveElement<Sticky>(), nullptr) << "a class without template has no pool";
    // One error from the double return and one from the class without a template.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(PoolsManagerTest, PicksIdleElementsAndTemplatesAtRandom) {
    AddTemplate<Coin>("Gold");
    AddTemplate<Coin>("Silver");
    std::vector<Coin*> made;
    std::set<std::string> names;
    // Nothing is returned during this loop, so each pass creates an element and has to choose a
    // template. If the choices were even and independent, 16 of them would miss one template about
    // twice in 65536 runs.
    for (int i = 0; i < 16; ++i) {
        made.push_back(PoolsManager::RetrieveElement<Coin>());
        names.insert(made.back()->gameObject().Name());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Gold", "Silver"})) << "new elements come from either template";

    for (Coin* c : made) PoolsManager::ReturnElement(*c);
    // Handing the idle ones out again neither in return order nor in its reverse.
    std::vector<int> order;
    for (int i = 0; i < 16; ++i) {
        Coin* picked = PoolsManager::RetrieveElement<Coin>();
        // Records each pick as its index in made. An element created anew would not be found and
        // would give 16, which the comparison with 0 to 15 would catch.
        order.push_back(static_cast<int>(std::find(made.begin(), made.end(), picked) - made.begin()));
    }
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> forward(16);
    for (int i = 0; i < 16; ++i) forward[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(sorted, forward) << "every idle element was reused once, none made anew";
    // Rules out a plain queue, which would repeat the return order, and a plain stack, which would
    // reverse it.
    EXPECT_NE(order, forward);
    EXPECT_NE(order, std::vector<int>(forward.rbegin(), forward.rend()));
}

TEST_F(PoolsManagerTest, TemplateCatalogIsBuiltAtStartUp) {
    // Registering only stores the factory; the template is built when Initialize runs, and Coin
    // can be retrieved after that.
    PoolsManager::RegisterTemplateFactory("Coin", [](World& w) -> GameObject& {
        GameObject& t = w.CreateTemplate("CatalogCoin");
        t.AddComponent<Coin>();
        return t;
    });
    std::string error;
    ASSERT_TRUE(PoolsManager::Initialize(world(), error)) << error;
    Coin* coin = PoolsManager::RetrieveElement<Coin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->gameObject().Name(), "CatalogCoin");

    // This template has no poolable component, so there is no class to file it under; Initialize
    // fails and names the template in the error.
    PoolsManager::RegisterTemplateFactory("Bare", [](World& w) -> GameObject& { return w.CreateTemplate("Bare"); });
    EXPECT_FALSE(PoolsManager::Initialize(world(), error));
    EXPECT_EQ(error, "pool template \"Bare\" carries no poolable element");
    // The factories are registered through static calls and not through the fixture, so the test
    // removes both itself. A leftover Bare would make a later Initialize fail.
    PoolsManager::UnregisterTemplateFactory("Bare");
    PoolsManager::UnregisterTemplateFactory("Coin");
}

TEST_F(PoolsManagerTest, ParticleReturnsItselfAfterOneCycle) {
    GameObject& t = world().CreateTemplate("Confetti");
    t.AddComponent<ParticleSystem>().duration = 0.5f;
    t.AddComponent<AutoReturnablePoolableParticle>();
    ASSERT_TRUE(PoolsManager::AddTemplate(t));
    const std::type_index type(typeid(AutoReturnablePoolableParticle));

    auto* effect = PoolsManager::RetrieveElement<AutoReturnablePoolableParticle>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->particle, nullptr) << "the copy found its own particle system";
    // The copy must drive its own particle system; a pointer still aimed at the template's would
    // play the wrong one.
    EXPECT_NE(effect->particle, t.GetComponent<ParticleSystem>());
    effect->Play();
    EXPECT_TRUE(effect->particle->IsPlaying());
    // The effect lasts 0.5 seconds: at 0.4 it is still handed out, and at 0.6 it has returned
    // itself and is switched off.
    StepSeconds(0.4f);
    EXPECT_EQ(PoolsManager::GetActiveElements(type).size(), 1u);
    StepSeconds(0.2f);
    EXPECT_TRUE(PoolsManager::GetActiveElements(type).empty());
    EXPECT_FALSE(effect->gameObject().ActiveSelf());

    // Taken back early by a level reset: the pending return dies with the deactivation.
    effect = PoolsManager::RetrieveElement<AutoReturnablePoolableParticle>();
    effect->Play();
    PoolsManager::ReturnAllElements();
    // Waits well past the 0.5 second cycle. A return still pending from Play would then hit an
    // element that is already back and log the error for an ignored return.
    StepSeconds(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

} // namespace
} // namespace wg
