#pragma once
// The loading screen's pacing: fills its bar for a while, loads the main scene on top of the
// loading scene, tells the game the main scene is ready (the three loaded-after-splash events,
// once, in order), fills the rest of the bar and then removes its own object.
//
//   t < loadTimeBeforeScene                      bar runs, nothing loads yet
//   load in progress                             bar runs up to loadTimeBeforeScene + maxSceneLoadTime, then holds
//   t < loadTimeBeforeScene + loadTimeAfterScene bar runs to 1
//   then                                         the loader's object is destroyed
// The bar's value is t / (loadTimeBeforeScene + loadTimeAfterScene), never above 1.
#include <cstdint>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/ui/Base.h"

namespace wg {

struct AsyncOperation;

class ScreenLoader : public Base {
    WG_COMPONENT(ScreenLoader)

public:
    ScreenLoader() = default;
    ScreenLoader(const ScreenLoader& other)
        : Base(other), progressBar(other.progressBar), loadTimeBeforeScene(other.loadTimeBeforeScene),
          loadTimeAfterScene(other.loadTimeAfterScene), maxSceneLoadTime(other.maxSceneLoadTime),
          mainSceneBuildIndex(other.mainSceneBuildIndex) {}

    ObjectRef progressBar; // an object with an IProgressBar
    float loadTimeBeforeScene = 1.0f;
    float loadTimeAfterScene = 2.0f;
    float maxSceneLoadTime = 0.4f;
    int mainSceneBuildIndex = 1;
    int32_t sceneLoadedTimes = 0;

    void OnSceneLoaded();
    void SetProgress(float passedTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Routine LoadMainSceneRoutine(ScreenLoader* self);
};

// Gives the main scene its start signal when it was opened without the loading scene (tests,
// tools, the simulator): on a scene load with no ScreenLoader anywhere, it raises the same three
// events in the same order; otherwise it stays silent.
class ScreenLoaderFixer : public Base {
    WG_COMPONENT(ScreenLoaderFixer)

public:
    ScreenLoaderFixer() = default;
    ScreenLoaderFixer(const ScreenLoaderFixer& other) : Base(other) {}

    void OnSceneLoaded();
    static bool HasLoaderOnScene();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Sets the application's frame-rate cap when it wakes.
class TargetFrameRate : public Base {
    WG_COMPONENT(TargetFrameRate)

public:
    TargetFrameRate() = default;
    TargetFrameRate(const TargetFrameRate& other) : Base(other), frameRate(other.frameRate) {}

    int frameRate = 60;

protected:
    void Awake() override;
};

} // namespace wg
