/*
 * Runs start-up against settings files kept in memory, so a test can alter or remove one and see
 * how loading responds. The fixture fills the store and installs it as the resource source; a test
 * edits a file, calls LoadAutoLoadableObjects and examines the result. Unaltered content must
 * bring up the services without a log line. A bad file must stop start-up with a one-line message
 * giving the file and, where there is one, the field and reason, and the tests that look for
 * services then expect none.
 */
#include "game/framework/Startup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "engine/core/World.h"
#include "game/framework/ApplicationManager.h"
#include "game/framework/CorvakLogManager.h"
#include "game/framework/CorvakLogTypeSettings.h"
#include "game/framework/Events.h"
#include "game/framework/SequenceManager.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/framework/TweenManager.h"
#include "game/presentation/GameSettings.h"
#include "game/scene/MainScene.h"
#include "tests/game/framework/MemoryResourceStore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/JsonPointer.h"

namespace wg {
namespace {

constexpr const char* kGame = "settings/GameSettings.json";
constexpr const char* kLog = "settings/CorvakLogTypeSettings.json";
// Tests pick entries by position, [0] for the fog settings and [3] for the screens, so new paths
// belong at the end.
constexpr const char* kOthers[] = {"settings/FogSettings.json", "settings/PresentationSettings.json",
                                   "settings/MainScene.json", "settings/Screens.json",
                                   "settings/LoadingScene.json"};

// Start-up against content held in memory: the shipped files, then one change per case.
class StartupTest : public test::GameWorldTest {
protected:
    // Tests must change the store before start-up reads it, so each calls LoadAutoLoadableObjects
    // itself.
    bool RunsStartup() const override { return false; }
    void SetUp() override {
        GameWorldTest::SetUp();
        store.files[kGame] = test::MemoryResourceStore::Shipped(kGame);
        // Three levels, whatever the shipped list holds, so the list's cases read the same.
        Json game = ParseJson(store.files[kGame]).value();
        auto& levels = game["levelSettings"]["levels"];
        while (levels.Size() > 3) levels.RemoveItem(3);
        // Level numbers count from 1 and must lie within the list, so the shipped value might
        // point past the three levels kept above.
        game["levelSettings"]["loopLevelsFromLevel"] = 1;
        store.files[kGame] = WriteJson(game, {.indent = 2});
        store.files[kLog] = test::MemoryResourceStore::Shipped(kLog);
        for (const char* other : kOthers) store.files[other] = test::MemoryResourceStore::Shipped(other);
        ASSERT_FALSE(store.files[kGame].empty());
        // Installed once the files are in place. Resources gets a pointer to a member of this
        // fixture, so TearDown has to take it back before the fixture is destroyed.
        Resources::SetStore(&store);
    }
    void TearDown() override {
        Resources::SetStore(nullptr);
        GameWorldTest::TearDown();
    }
    // The start-up error with one value of the shipped main scene settings replaced.
    std::string StartWithSceneValue(const char* pointer, const Json& value) {
        const std::string path = "settings/MainScene.json";
        // The shipped text is put back after the attempt, so one test can try several values in
        // turn without them adding up.
        const std::string shipped = store.files[path];
        Json scene = ParseJson(shipped).value();
        test::AtPointer(scene, pointer) = value;
        store.files[path] = scene.Dump();
        const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
        store.files[path] = shipped;
        return started.error;
    }
    // Gives a freshly parsed copy; edits to it reach start-up only after SetGame writes them back.
    Json Game() const { return ParseJson(store.files.at(kGame)).value(); }
    void SetGame(const Json& j) { store.files[kGame] = WriteJson(j, {.indent = 2}); }

    test::MemoryResourceStore store;
};

TEST_F(StartupTest, ShippedContentStartsEveryServiceQuietly) {
    const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
    ASSERT_TRUE(started) << started.error;
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    EXPECT_TRUE(SettingsAssetManager::IsInitialized());
    EXPECT_TRUE(TweenManager::IsInitialized());
    EXPECT_EQ(world().Tweens().DefaultEase(), tween::Ease::Linear);
    // One subscription each after loading and none after unloading, at the end of the test, shows
    // that unloading takes back what loading registered.
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 1);
    EXPECT_EQ(Events::ApplicationResumed.SubscriberCount(), 1);

    // Each instance is checked for null before its object is taken, so a service that did not
    // start fails the assertion below under its own name instead of crashing the test.
    const std::vector<std::pair<std::string, GameObject*>> services = {
        {"ApplicationManager", ApplicationManager::GetInstance() ? &ApplicationManager::GetInstance()->gameObject() : nullptr},
        {"SequenceManager", SequenceManager::GetInstance() ? &SequenceManager::GetInstance()->gameObject() : nullptr},
        {"CorvakLogManager", CorvakLogManager::GetInstance() ? &CorvakLogManager::GetInstance()->gameObject() : nullptr},
    };
    for (const auto& [name, object] : services) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->Name(), name);
        // The services must live in the scene kind that outlasts scene changes; in an ordinary
        // scene they would go away with it.
        EXPECT_EQ(object->GetScene()->kind, SceneKind::DontDestroyOnLoad) << name;
    }
    ASSERT_NE(CorvakLogManager::GetInstance()->settings, nullptr);
    EXPECT_TRUE(CorvakLogManager::GetInstance()->settings->logTypes.empty());

    AutoLoader::UnloadAutoLoadableObjects();
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 0);
    EXPECT_FALSE(SettingsAssetManager::IsInitialized());
}

TEST_F(StartupTest, MissingOrMalformedFilesStopStartUp) {
    struct Case {
        const char* name;
        const char* file;
        const char* text; // nullptr: the file is missing
        // Compared as a prefix, so the message may carry more text after this.
        const char* expected;
    };
    const Case cases[] = {
        {"missing game settings", kGame, nullptr, "mem/settings/GameSettings.json: file not found"},
        {"missing log settings", kLog, nullptr, "mem/settings/CorvakLogTypeSettings.json: file not found"},
        {"missing fog settings", kOthers[0], nullptr, "mem/settings/FogSettings.json: file not found"},
        {"malformed", kGame, "{\n\"a\": ,\n}", "mem/settings/GameSettings.json: not valid JSON (line 2, column 6: unexpected ','; expected a value)"},
        {"not an object", kLog, "[]", "mem/settings/CorvakLogTypeSettings.json: must be an object, not a list"},
        {"unknown category", kLog, "{ \"logTypes\": [\"Events\", \"Sound\"] }",
         "mem/settings/CorvakLogTypeSettings.json: field \"logTypes[1]\": \"Sound\" is not a log category"},
    };
    for (const Case& c : cases) {
        // Kept so the file can be restored at the end of the round, also when the case erased it.
        // Otherwise a later case would stop at this case's fault instead of its own.
        const std::string saved = store.files[c.file];
        if (c.text) store.files[c.file] = c.text;
        else store.files.erase(c.file);
        log.Clear();
        const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
        EXPECT_FALSE(started) << c.name;
        EXPECT_EQ(started.error.find('\n'), std::string::npos) << c.name << ": one line";
        EXPECT_EQ(started.error.rfind(c.expected, 0), 0u) << c.name << ": " << started.error;
        EXPECT_EQ(ApplicationManager::GetInstance(), nullptr) << c.name << ": nothing is created after a bad file";
        // A failed start must leave nothing half-initialised, which also lets the next case begin
        // from the same state.
        EXPECT_FALSE(SettingsAssetManager::IsInitialized()) << c.name;
        store.files[c.file] = saved;
    }
}

// A screen settings file with one value changed stops start-up with one line naming the field.
TEST_F(StartupTest, BadScreenSettingsStopStartUpNamingTheField) {
    const char* screens = kOthers[3];
    const std::string shipped = store.files[screens];
    struct Case {
        const char* pointer;
        Json value;
        // When set, the field is taken out and value is not used. Storing null instead would leave
        // the field present, which is a different mistake from a missing one.
        bool remove;
        const char* expected;
    };
    // Besides wrong values and a missing field, the last case adds a name that the settings do not
    // have. Unknown fields are refused, so a misspelt one cannot go unnoticed.
    const Case cases[] = {
        {"/gameScreen/showTime", -0.5, false, "field \"gameScreen.showTime\": must not be negative"},
        {"/gameScreen/goalPanelShowEase", "Wobbly", false, "field \"gameScreen.goalPanelShowEase\": \"Wobbly\" is not an easing curve"},
        {"/coins/pictures", nullptr, true, "field \"coins.pictures\": is missing"},
        {"/winScreen/backgroundFade", 1.5, false, "field \"winScreen.backgroundFade\": must be between 0 and 1"},
        {"/gameScreen/goalElements", 0, false, "field \"gameScreen.goalElements\": must be from 1 to 8"},
        {"/splashh", Json::MakeObject(), false, "field \"splashh\": is not a known field"},
    };
    for (const Case& c : cases) {
        // Parsed anew from the shipped text each round, so a case carries only its own change.
        Json changed = ParseJson(shipped).value();
        if (c.remove) test::ErasePointer(changed, c.pointer);
        else test::AtPointer(changed, c.pointer) = c.value;
        store.files[screens] = WriteJson(changed, {.indent = 2});
        const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
        EXPECT_FALSE(started) << c.pointer;
        EXPECT_EQ(started.error.find('\n'), std::string::npos) << c.pointer << ": one line";
        EXPECT_EQ(started.error.rfind(std::string("mem/settings/Screens.json: ") + c.expected, 0), 0u)
            << c.pointer << ": " << started.error;
        EXPECT_EQ(ApplicationManager::GetInstance(), nullptr) << c.pointer;
    }
    store.files[screens] = shipped;
}

// One altered value in the game settings and the exact message it must produce. The name also
// becomes part of the test's name.
struct FieldCase {
    const char* name;
    const char* pointer; // JSON pointer of the changed value
    Json value;  // null with remove: the field is taken out
    bool remove;
    const char* expected;
};

// Joins the start-up fixture with a parameter, so each case is a test of its own with a fresh
// store and, unlike the loops above, needs nothing restored.
class StartupFieldTest : public StartupTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(StartupFieldTest, BadFieldStopsStartUpNamingFileFieldAndReason) {
    const FieldCase& c = GetParam();
    Json game = Game();
    if (c.remove) test::ErasePointer(game, c.pointer);
    else test::AtPointer(game, c.pointer) = c.value;
    SetGame(game);

    const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
    ASSERT_FALSE(started);
    // The whole message is compared here, not just its beginning, so any rewording of it shows up.
    EXPECT_EQ(started.error, std::string("mem/settings/GameSettings.json: ") + c.expected);
    EXPECT_EQ(started.error.find('\n'), std::string::npos);
    // Looks for the object by name in the world, which would also reveal one that was created but
    // never registered as the instance.
    EXPECT_EQ(world().Find("ApplicationManager"), nullptr);
}

// Pointers use slashes and messages use dots and brackets, both counting from 0:
// "/levelSettings/levels/1" is reported as "levelSettings.levels[1]". Loop starts are level
// numbers and count from 1; with the three levels set up by the fixture, 4 is past the end and 0
// is too low. Durations and gaps may be 0 up to 10, while the view width must be above 0. The
// value 2147483648 is one more than a 32-bit signed integer can hold. Cases that address a colour
// entry by index rely on the order in the shipped file.
INSTANTIATE_TEST_SUITE_P(
    GameSettingsFile, StartupFieldTest,
    ::testing::Values(
        FieldCase{"missing", "/jellySettings/DelayAfterMerge", nullptr, true,
                  "field \"jellySettings.DelayAfterMerge\": is missing"},
        FieldCase{"text for a number", "/jellySettings/MergeAnimationFlyDuration", "fast", false,
                  "field \"jellySettings.MergeAnimationFlyDuration\": must be a number, not a text"},
        FieldCase{"negative duration", "/jellySettings/JellyHideAnimationDuration", -0.2, false,
                  "field \"jellySettings.JellyHideAnimationDuration\": must be from 0 to 10 (is -0.2)"},
        FieldCase{"zero width", "/jellySettings/JellyViewWidth", 0, false,
                  "field \"jellySettings.JellyViewWidth\": must be greater than 0 and at most 10 (is 0)"},
        // Values that used to fail only at the first move, or never end it.
        FieldCase{"width of 2^31", "/jellySettings/JellyViewWidth", 2147483648.0, false,
                  "field \"jellySettings.JellyViewWidth\": must be greater than 0 and at most 10 (is 2147483648)"},
        FieldCase{"gap of 2^31", "/jellySettings/DistanceBetweenJellyBlocks", 2147483648.0, false,
                  "field \"jellySettings.DistanceBetweenJellyBlocks\": must be from 0 to 10 (is 2147483648)"},
        FieldCase{"merge delay of 2^31", "/jellySettings/DelayBeforeMerge", 2147483648.0, false,
                  "field \"jellySettings.DelayBeforeMerge\": must be from 0 to 10 (is 2147483648)"},
        FieldCase{"animation just over the range", "/jellySettings/MergeAnimationFlyDuration", 10.5, false,
                  "field \"jellySettings.MergeAnimationFlyDuration\": must be from 0 to 10 (is 10.5)"},
        FieldCase{"unknown ease", "/jellySettings/JellyShowAnimationEase", "Bouncy", false,
                  "field \"jellySettings.JellyShowAnimationEase\": \"Bouncy\" is not an easing curve (for example \"OutQuad\")"},
        FieldCase{"empty level list", "/levelSettings/levels", Json::MakeArray(), false,
                  "field \"levelSettings.levels\": must list at least one level"},
        FieldCase{"loop start past the end", "/levelSettings/loopLevelsFromLevel", 4, false,
                  "field \"levelSettings.loopLevelsFromLevel\": is 4, past the end of levelSettings.levels, which lists 3 "
                  "levels"},
        FieldCase{"loop start before the first", "/levelSettings/loopLevelsFromLevel", 0, false,
                  "field \"levelSettings.loopLevelsFromLevel\": must be a level number from 1 to 3 (is 0)"},
        FieldCase{"fractional loop start", "/levelSettings/loopLevelsFromLevel", 1.5, false,
                  "field \"levelSettings.loopLevelsFromLevel\": must be a whole number"},
        FieldCase{"level outside content", "/levelSettings/levels/1", "../secret.json", false,
                  "field \"levelSettings.levels[1]\": \"../secret.json\" must be a path relative to the content folder, inside it"},
        FieldCase{"unknown colour", "/colorSettings/colorMaterials/2/colorType", "pink", false,
                  "field \"colorSettings.colorMaterials[2].colorType\": \"pink\" is not a jelly colour"},
        FieldCase{"duplicate colour", "/colorSettings/colorMaterials/4/colorType", "red", false,
                  "field \"colorSettings.colorMaterials[4].colorType\": \"red\" is listed twice"},
        FieldCase{"short colour", "/colorSettings/colorMaterials/0/colorSharedMaterial/colors/_Color",
                  Json::MakeArray({1, 0, 0}), false,
                  "field \"colorSettings.colorMaterials[0].colorSharedMaterial.colors._Color\": must be a list of four "
                  "numbers [r, g, b, a]"},
        FieldCase{"colour out of range", "/colorSettings/colorMaterials/1/colorSharedMaterial/colors/_RimColor/3", 2, false,
                  "field \"colorSettings.colorMaterials[1].colorSharedMaterial.colors._RimColor[3]\": must be between 0 "
                  "and 1 (is 2)"},
        FieldCase{"whole section missing", "/jellySettings", nullptr, true, "field \"jellySettings\": is missing"}),
    [](const ::testing::TestParamInfo<FieldCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "width of
        // 2^31" becomes "width_of_2_31". Case names must still differ after this replacement,
        // since duplicates are rejected.
        std::string name = param.param.name;
        // The cast to unsigned char matters because isalnum is undefined for negative values,
        // which a plain char may hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Coordinates may run from -1000 to 1000. The cases go far beyond the range on both sides and,
// with 1000.5, only just over it; the index in the message tells which coordinate was wrong.
TEST_F(StartupTest, ScenePositionsFarOutAreRefusedAtStartUp) {
    const struct {
        const char* pointer;
        double value;
        const char* expected;
    } cases[] = {
        {"/board/position/0", 2147483648.0, "field \"board.position[0]\": must be from -1000 to 1000 (is 2147483648)"},
        {"/camera/position/1", -2147483648.0, "field \"camera.position[1]\": must be from -1000 to 1000 (is -2147483648)"},
        {"/camera/position/2", 1000.5, "field \"camera.position[2]\": must be from -1000 to 1000 (is 1000.5)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartWithSceneValue(c.pointer, c.value), std::string("mem/settings/MainScene.json: ") + c.expected);
}

TEST_F(StartupTest, TheCanvasRuleAndTheBoardsBandAreCheckedAtStartUp) {
    const struct {
        const char* pointer;
        Json value;
        const char* expected;
    } cases[] = {
        {"/canvas/scaleMode", "stretch",
         "field \"canvas.scaleMode\": must be \"fitReference\" or \"matchWidthOrHeight\", not \"stretch\""},
        // The blend is read only for the rule that uses it, and then it is required.
        {"/canvas/scaleMode", "matchWidthOrHeight", "field \"canvas.matchWidthOrHeight\": is missing"},
        {"/camera/boardTopReserved", 0.7,
         "field \"camera.boardTopReserved\": together with camera.boardBottomReserved leaves less than a tenth of the "
         "screen for the board"},
        {"/camera/boardBottomReserved", -0.1, "field \"camera.boardBottomReserved\": must not be negative (is -0.1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartWithSceneValue(c.pointer, c.value), std::string("mem/settings/MainScene.json: ") + c.expected);
}

TEST_F(StartupTest, AColourWithoutEntryIsRefused) {
    Json game = Game();
    // The fourth entry of the shipped list is the yellow one, as the expected message shows;
    // reordering that list would change which colour is reported. The remaining entries are all
    // valid, so the check must compare the list with the full set of colours.
    game["colorSettings"]["colorMaterials"].RemoveItem(3);
    SetGame(game);
    const StartupResult started = AutoLoader::LoadAutoLoadableObjects(world(), MainScene::SettingsTypes());
    EXPECT_EQ(started.error, "mem/settings/GameSettings.json: field \"colorSettings.colorMaterials\": has no entry for yellow");
}

} // namespace
} // namespace wg
