// Tearing down many objects at once: every object hears OnDisable then OnDestroy exactly once,
// nothing outlives the step that destroyed it, and the frame lists of the survivors stay whole.
// Sizes are large enough that a teardown searching its lists for every object would not finish.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

struct Tally {
    int updates = 0;
    int disables = 0;
    int destroys = 0;
    bool destroyedAfterDisable = false;
};
std::vector<Tally> g_tally;

class Counted : public Behaviour {
    WG_COMPONENT(Counted)
    size_t id = 0;

protected:
    void Update() override { ++g_tally[id].updates; }
    void OnDisable() override { ++g_tally[id].disables; }
    void OnDestroy() override {
        ++g_tally[id].destroys;
        g_tally[id].destroyedAfterDisable = g_tally[id].disables == 1;
    }
};

// Makes objects during its Update and destroys them at once: they go before they ever reach the
// frame lists.
class Spawner : public Behaviour {
    WG_COMPONENT(Spawner)
    int perFrame = 0;

protected:
    void Update() override {
        for (int i = 0; i < perFrame; ++i) {
            GameObject& o = gameObject().GetWorld().CreateObject("spawned");
            o.AddComponent<Counted>().id = g_tally.size();
            g_tally.emplace_back();
            gameObject().GetWorld().Destroy(o);
        }
    }
};

class TeardownTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_tally.clear();
    }
    GameObject& Make(Transform* parent = nullptr) {
        GameObject& o = world().CreateObject("o" + std::to_string(g_tally.size()), parent);
        o.AddComponent<Counted>().id = g_tally.size();
        g_tally.emplace_back();
        return o;
    }
    void ExpectEveryOneWentOnce(size_t from = 0) {
        size_t wrong = 0;
        for (size_t i = from; i < g_tally.size(); ++i)
            if (g_tally[i].disables != 1 || g_tally[i].destroys != 1 || !g_tally[i].destroyedAfterDisable) ++wrong;
        EXPECT_EQ(wrong, 0u) << "of " << g_tally.size() - from << " objects";
    }
};

constexpr size_t kMany = 50000;

TEST_F(TeardownTest, WideAndDeepSubtreesGoInTheStepThatDestroyedThem) {
    struct Shape {
        const char* name;
        size_t children;    // under the root
        size_t grandchildren; // under each child
    };
    for (const Shape shape : {Shape{"one parent, many children", kMany, 0}, Shape{"two levels", 500, 99}}) {
        SCOPED_TRACE(shape.name);
        g_tally.clear();
        GameObject& keeper = Make();
        GameObject& root = Make(&keeper.transform());
        std::vector<ObjectRef> refs;
        for (size_t c = 0; c < shape.children; ++c) {
            GameObject& child = Make(&root.transform());
            refs.push_back(child.Ref());
            for (size_t g = 0; g < shape.grandchildren; ++g) refs.push_back(Make(&child.transform()).Ref());
        }
        Step();
        const size_t before = world().ObjectCount();
        world().Destroy(root);
        Step();
        EXPECT_EQ(world().ObjectCount(), before - refs.size() - 1);
        ExpectEveryOneWentOnce(1);
        size_t alive = 0;
        for (const ObjectRef& ref : refs) alive += ref.IsAlive() ? 1u : 0u;
        EXPECT_EQ(alive, 0u);
        EXPECT_TRUE(keeper.transform().Children().empty());
        EXPECT_EQ(g_tally[0].disables, 0) << "the parent that stays is left alone";
        world().Destroy(keeper);
        Step();
    }
}

TEST_F(TeardownTest, WorldEndTakesDownManyRootsEachOnce) {
    for (size_t i = 0; i < kMany; ++i) Make();
    Step();
    DestroyWorld();
    ExpectEveryOneWentOnce();
}

TEST_F(TeardownTest, SurvivorsKeepUpdatingInOrderWhileOthersGo) {
    // Every third object goes, and a spawner's objects go in the frame they were made; the others
    // must each update once per frame, and the dead never again.
    GameObject& parent = Make();
    for (size_t i = 0; i < 3000; ++i) Make(&parent.transform());
    Step();
    std::vector<GameObject*> late;
    for (size_t i = 0; i < 300; ++i) late.push_back(&Make(&parent.transform()));
    const auto& children = parent.transform().Children();
    std::vector<GameObject*> doomed;
    for (size_t i = 0; i < children.size(); i += 3) doomed.push_back(&children[i]->gameObject());
    for (GameObject* o : doomed) world().Destroy(*o);
    const size_t counted = g_tally.size();
    world().CreateObject("spawner").AddComponent<Spawner>().perFrame = 200;
    for (Tally& t : g_tally) t.updates = 0;
    Step(); // Update runs before the end-of-frame destruction
    Step(2);
    size_t wrong = 0;
    for (size_t id = 1; id < counted; ++id) {
        const bool gone = (id - 1) % 3 == 0;
        const int want = gone ? 1 : 3; // the doomed still updated in the frame they were destroyed
        if (g_tally[id].updates != want || g_tally[id].destroys != (gone ? 1 : 0)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(parent.transform().Children().size(), 3300u - doomed.size());
    EXPECT_EQ(g_tally.size(), counted + 600) << "the spawner ran in each of the three frames";
    size_t spawnedWrong = 0;
    for (size_t id = counted; id < g_tally.size(); ++id)
        if (g_tally[id].updates != 0 || g_tally[id].destroys != 1) ++spawnedWrong;
    EXPECT_EQ(spawnedWrong, 0u);
}

} // namespace
} // namespace wg
