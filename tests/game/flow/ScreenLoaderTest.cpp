/*
 * Tests the loading screen from its first frame until it removes itself: the wait, the load of the
 * main scene, the three signals and the filling bar. The fixture registers a loading scene and a
 * main scene whose builders run on load and leave pointers and counters behind for the tests. A
 * Tracer writes down the global signals in order, and a RecordingBar keeps each progress value it
 * is given. The wait times must be set before the loading scene is loaded, as its builder copies
 * them into the loader.
 */
#include "game/flow/loading/ScreenLoader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/flow/GlobalEvents.h"
#include "game/ui/IProgressBar.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class RecordingBar : public IProgressBar {
    WG_COMPONENT(RecordingBar)

public:
    RecordingBar() = default;
    // Copies the base part only; the value and history of the new bar start from their defaults.
    RecordingBar(const RecordingBar& other) : IProgressBar(other) {}
    float GetProgress01() const override { return value; }
    void SetProgress01(float progress) override {
        value = progress;
        history.push_back(progress);
    }
    float value = 0.0f;
    std::vector<float> history;
};

struct Tracer {
    std::vector<std::string> lines;
    void Pre() { lines.push_back("pre"); }
    void Loaded() { lines.push_back("loaded"); }
    void Post() { lines.push_back("post"); }
};

class ScreenLoaderTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GlobalEvents::ScenePreLoadedAfterSplash.Subscribe<&Tracer::Pre>(&tracer);
        GlobalEvents::SceneLoadedAfterSplash.Subscribe<&Tracer::Loaded>(&tracer);
        GlobalEvents::ScenePostLoadedAfterSplash.Subscribe<&Tracer::Post>(&tracer);
        // The world owns these components, so bar and loader dangle once the loader object is
        // destroyed.
        world().RegisterScene(0, "Loading", [this](World& w, Scene&) {
            GameObject& loaderObject = w.CreateObject("Loader");
            GameObject& barObject = w.CreateObject("Bar", &loaderObject.transform());
            bar = &barObject.AddComponent<RecordingBar>();
            loader = &loaderObject.AddComponent<ScreenLoader>();
            loader->progressBar = barObject.Ref();
            loader->loadTimeBeforeScene = before;
            loader->loadTimeAfterScene = after;
        });
        world().RegisterScene(1, "Main", [this](World& w, Scene&) {
            w.CreateObject("Fixer").AddComponent<ScreenLoaderFixer>();
            ++mainBuilt;
        });
    }
    // The global events outlive the fixture, so the tracer has to be taken out before it is
    // destroyed.
    void TearDown() override {
        GlobalEvents::ScenePreLoadedAfterSplash.Unsubscribe<&Tracer::Pre>(&tracer);
        GlobalEvents::SceneLoadedAfterSplash.Unsubscribe<&Tracer::Loaded>(&tracer);
        GlobalEvents::ScenePostLoadedAfterSplash.Unsubscribe<&Tracer::Post>(&tracer);
        WorldTest::TearDown();
    }

    float before = 1.0f;
    float after = 2.0f;
    Tracer tracer;
    ScreenLoader* loader = nullptr;
    RecordingBar* bar = nullptr;
    int mainBuilt = 0;
};

const std::vector<std::string> kOnceInOrder{"pre", "loaded", "post"};

TEST_F(ScreenLoaderTest, LoadsTheMainSceneThenSignalsOnceInOrderAndGoesWhenTheBarIsFull) {
    world().LoadScene(0, LoadSceneMode::Single);
    StepSeconds(0.9f);
    EXPECT_EQ(mainBuilt, 0); // the bar runs a while before the load starts
    EXPECT_TRUE(tracer.lines.empty());
    // Now at 1.2 s, past the 1 s wait. The loader stays for another 2 s, so the step to 3.2 s sees
    // it gone.
    StepSeconds(0.3f);
    EXPECT_EQ(mainBuilt, 1);
    EXPECT_EQ(tracer.lines, kOnceInOrder);
    ASSERT_NE(world().Find("Loader"), nullptr);
    StepSeconds(2.0f);
    EXPECT_EQ(world().Find("Loader"), nullptr);
    // The main scene holds a ScreenLoaderFixer too, and it must not repeat the signals the loader
    // has already sent.
    EXPECT_EQ(tracer.lines, kOnceInOrder);
}

TEST_F(ScreenLoaderTest, BarFillsSmoothlyToOneBeforeTheLoaderGoes) {
    before = 0.3f;
    after = 0.5f;
    world().LoadScene(0, LoadSceneMode::Single);
    // The bar is a child of the loader and goes with it, so its history is copied before each step
    // and only while the loader is still found. The last copy therefore comes from a frame before
    // the removal and must already end in 1.
    RecordingBar* seen = bar;
    std::vector<float> history;
    for (int frame = 0; frame < 120 && world().Find("Loader"); ++frame) {
        history = seen->history;
        Step();
    }
    EXPECT_EQ(world().Find("Loader"), nullptr);
    // The two times add up to 0.8 s, about 48 frames, which leaves some slack.
    EXPECT_LE(world().Time().frameCount, 60); // gone within a second at 60 frames a second
    ASSERT_FALSE(history.empty());
    EXPECT_FLOAT_EQ(history.back(), 1.0f);
    for (size_t i = 1; i < history.size(); ++i) {
        EXPECT_GE(history[i], history[i - 1]);
        EXPECT_LE(history[i] - history[i - 1], 0.05f); // no jump a player would see
    }
}

TEST_F(ScreenLoaderTest, MainSceneOpenedAloneStillGetsItsSignalOnce) {
    // No loader exists on this path, so the ScreenLoaderFixer in the main scene has to bring about
    // the signals, and further frames must not repeat them.
    world().LoadScene(1, LoadSceneMode::Single);
    Step(3);
    EXPECT_EQ(tracer.lines, kOnceInOrder);
}

TEST_F(ScreenLoaderTest, FrameRateCapIsSetWhenItWakes) {
    GameObject& o = world().CreateObject("Cap");
    // Adding the component to an inactive object delays its waking until frameRate is set.
    o.SetActive(false);
    o.AddComponent<TargetFrameRate>().frameRate = 30;
    o.SetActive(true);
    EXPECT_EQ(world().Time().targetFrameRate, 30);
}

} // namespace
} // namespace wg
