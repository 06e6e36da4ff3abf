/*
 * Paces the loading screen through a per-frame routine and passes scene-loaded notices on as the
 * after-splash events. ScreenLoader counts those notices: the first starts the routine, whose
 * additive load brings about the second, and the second raises the events. Progress is measured in
 * accumulated frame time, not in how much of the scene has loaded. ScreenLoaderFixer shares the
 * raising helper, so both routes keep the same event order.
 */
#include "game/flow/loading/ScreenLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "game/flow/GlobalEvents.h"
#include "game/framework/Events.h"
#include "game/ui/IProgressBar.h"

namespace wg {
namespace {

void RaiseSceneReady() {
    GlobalEvents::ScenePreLoadedAfterSplash.Call();
    GlobalEvents::SceneLoadedAfterSplash.Call();
    GlobalEvents::ScenePostLoadedAfterSplash.Call();
}

} // namespace

void ScreenLoader::OnEnable() {
    Base::OnEnable();
    Events::SceneLoaded.Subscribe<&ScreenLoader::OnSceneLoaded>(this);
}

void ScreenLoader::OnDisable() {
    Events::SceneLoaded.Unsubscribe<&ScreenLoader::OnSceneLoaded>(this);
    Base::OnDisable();
}

// The counter is not reset when the component is enabled again, so a third or later load does
// nothing here.
void ScreenLoader::OnSceneLoaded() {
    const int32_t seen = sceneLoadedTimes++;
    if (seen == 1)
        RaiseSceneReady();
    else if (seen == 0)
        StartRoutine(LoadMainSceneRoutine(this));
}

// A missing bar is logged on each call but does not stop the routine, so the main scene still
// loads.
void ScreenLoader::SetProgress(float passedTime) {
    GameObject* bar = progressBar.Get();
    IProgressBar* progress = bar ? bar->GetComponent<IProgressBar>() : nullptr;
    if (!progress) {
        Log::Error(TextFormat::Concat("ScreenLoader: ", gameObject().Name(), " has no progress bar"));
        return;
    }
    const float total = loadTimeBeforeScene + loadTimeAfterScene;
    // Two zero durations would divide by zero, so a total of 0 or less shows a full bar.
    progress->SetProgress01(total > 0.0f ? std::clamp(passedTime / total, 0.0f, 1.0f) : 1.0f);
}

Routine ScreenLoader::LoadMainSceneRoutine(ScreenLoader* self) {
    float t = 0.0f;
    while (t < self->loadTimeBeforeScene) {
        t += Time::DeltaTime();
        self->SetProgress(t);
        co_await NextFrame{};
    }
    World& world = self->gameObject().GetWorld();
    AsyncOperation* load = &world.LoadSceneAsync(self->mainSceneBuildIndex, LoadSceneMode::Additive);
    while (!load->isDone) {
        // With the defaults (1, 2 and 0.4) a slow load holds the bar near 1.4 / 3 = 0.47, and the
        // last step may overshoot by one frame. Holding t, not just the bar, lets the fill resume
        // from there without a jump.
        if (t < self->loadTimeBeforeScene + self->maxSceneLoadTime) {
            t += Time::DeltaTime();
            self->SetProgress(t);
        }
        co_await NextFrame{};
    }
    const float total = self->loadTimeBeforeScene + self->loadTimeAfterScene;
    while (t < total) {
        t += Time::DeltaTime();
        self->SetProgress(t);
        co_await NextFrame{};
    }
    // The bar shows full for at least one frame before the loading screen goes.
    self->SetProgress(total);
    co_await NextFrame{};
    world.Destroy(self->gameObject());
}

void ScreenLoaderFixer::OnEnable() {
    Base::OnEnable();
    Events::SceneLoaded.Subscribe<&ScreenLoaderFixer::OnSceneLoaded>(this);
}

void ScreenLoaderFixer::OnDisable() {
    Events::SceneLoaded.Unsubscribe<&ScreenLoaderFixer::OnSceneLoaded>(this);
    Base::OnDisable();
}

bool ScreenLoaderFixer::HasLoaderOnScene() {
    return World::Current()->FindObjectOfType<ScreenLoader>(true) != nullptr;
}

void ScreenLoaderFixer::OnSceneLoaded() {
    if (!HasLoaderOnScene()) RaiseSceneReady();
}

void TargetFrameRate::Awake() {
    Base::Awake();
    World::Current()->Time().targetFrameRate = frameRate;
}

} // namespace wg
