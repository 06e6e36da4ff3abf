/*
 * A scene is built with plain components, two injectables and an injector added last, and the
 * tests then look at what the injector handed out. Each injectable lists the types it wants and
 * receives the matching objects in Construct, in the same order. The injectables record the
 * pointers they got and count their constructions, which lets the tests tell a correct injection
 * from a repeated or skipped one.
 */
#include "game/framework/SceneStartDependencyInjector.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/framework/BaseInjectable.h"
#include "game/ui/CanvasElementInjectable.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// The plain components are empty because only their type matters to the lookup.
class Moves : public Behaviour {
    WG_COMPONENT(Moves)
};
// Found by a search for Moves through the base class, but not of that exact type.
class BonusMoves : public Moves {
    WG_COMPONENT(BonusMoves)
};
class Goals : public Behaviour {
    WG_COMPONENT(Goals)
};
// The fixture creates no object of this type, so a request for it cannot be met.
class Missing : public Behaviour {
    WG_COMPONENT(Missing)
};

// Asks for two types that exist and one that does not, and lives on an inactive object, so it
// covers both the empty entry and the hidden injectable.
class HudScreen : public CanvasElementInjectable {
    WG_COMPONENT(HudScreen)

public:
    Moves* moves = nullptr;
    Goals* goals = nullptr;
    Missing* missing = nullptr;
    int constructCount = 0;
    std::size_t entries = 0;

    // The order here is a contract with Construct, which takes objects by index. Moving a type in
    // one place without the other would ask for the wrong type at that position.
    std::vector<InjectionType> GetConstructorTypes() const override {
        return {InjectionType::Of<Moves>(), InjectionType::Of<Goals>(), InjectionType::Of<Missing>()};
    }
    void Construct(std::span<Behaviour* const> objects) override {
        ++constructCount;
        entries = objects.size();
        moves = InjectionType::Take<Moves>(objects, 0);
        goals = InjectionType::Take<Goals>(objects, 1);
        missing = InjectionType::Take<Missing>(objects, 2);
    }
};

// Asks for HudScreen, which is itself injectable, so one injectable can be handed to another.
// Construct only stores the pointer and does not use the screen, so it does not matter which of
// the two is constructed first.
class Board : public BaseInjectable {
    WG_COMPONENT(Board)

public:
    HudScreen* screen = nullptr;
    Moves* moves = nullptr;
    int constructCount = 0;

    std::vector<InjectionType> GetConstructorTypes() const override {
        return {InjectionType::Of<HudScreen>(), InjectionType::Of<Moves>()};
    }
    void Construct(std::span<Behaviour* const> objects) override {
        ++constructCount;
        screen = InjectionType::Take<HudScreen>(objects, 0);
        moves = InjectionType::Take<Moves>(objects, 1);
    }
};

class InjectorTest : public test::GameWorldTest {
protected:
    // The objects exist before the injector wakes, as they do in a scene; the screen is hidden.
    void SetUp() override {
        GameWorldTest::SetUp();
        // Created ahead of the plain Moves on purpose: a search that accepted derived types would
        // meet this one first, and the exact-type expectation would fail.
        bonus = &world().CreateObject("bonus moves").AddComponent<BonusMoves>();
        moves = &world().CreateObject("moves").AddComponent<Moves>();
        goals = &world().CreateObject("goals").AddComponent<Goals>();
        GameObject& screenObject = world().CreateObject("hud");
        screenObject.SetActive(false);
        screen = &screenObject.AddComponent<HudScreen>();
        board = &world().CreateObject("board").AddComponent<Board>();
        // Must come last. The first test expects everything injected with no further call, so
        // adding the component is what wakes the injector, and objects created later are missed.
        injector = &world().CreateObject("injector").AddComponent<SceneStartDependencyInjector>();
    }

    BonusMoves* bonus = nullptr;
    Moves* moves = nullptr;
    Goals* goals = nullptr;
    HudScreen* screen = nullptr;
    Board* board = nullptr;
    SceneStartDependencyInjector* injector = nullptr;
};

TEST_F(InjectorTest, WakingFillsEveryInjectableWithTheExactTypesItAsksFor) {
    EXPECT_EQ(board->constructCount, 1);
    EXPECT_EQ(board->screen, screen) << "an inactive object is found";
    EXPECT_EQ(screen->constructCount, 1) << "an injectable on an inactive object is constructed too";
    EXPECT_EQ(screen->moves, moves) << "the exact type, not the first object deriving from it";
    EXPECT_EQ(screen->goals, goals);
    // Three entries arrive although only two objects exist; the unmet type keeps its place as
    // null, so later indexes do not shift.
    EXPECT_EQ(screen->entries, 3u);
    EXPECT_EQ(screen->missing, nullptr) << "a type with no object gives an empty entry";
    EXPECT_EQ(board->moves, screen->moves) << "one type resolves to the same object for everybody";
    EXPECT_TRUE(injector->IsObjectInjected(*board));
    EXPECT_TRUE(injector->IsObjectInjected(*screen));
}

TEST_F(InjectorTest, InjectingAgainConstructsOnlyNewcomers) {
    Board& late = world().CreateObject("late board").AddComponent<Board>();
    EXPECT_EQ(late.constructCount, 0) << "objects created after the injector woke are not injected";

    // A second pass skips the injectables already constructed, whose counts stay at 1, and reaches
    // only the new board.
    injector->InjectAll();
    EXPECT_EQ(board->constructCount, 1);
    EXPECT_EQ(screen->constructCount, 1);
    EXPECT_EQ(late.constructCount, 1);
    EXPECT_EQ(late.screen, screen);
}

TEST_F(InjectorTest, ADestroyedInjectableDoesNotStandForItsSuccessor) {
    world().Destroy(board->gameObject());
    // The destruction has to be carried out before the newcomer is created, so that the old
    // board's memory may be reused. A record kept by address alone could then take the new board
    // for the old one and skip it.
    Step();
    // Whatever address the newcomer gets, it has not been constructed yet.
    Board& next = world().CreateObject("next board").AddComponent<Board>();
    injector->InjectAll();
    EXPECT_EQ(next.constructCount, 1);
}

} // namespace
} // namespace wg
