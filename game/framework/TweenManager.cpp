/*
 * Sets the default ease of the world's tween engine and holds the subscriptions to the
 * application's pause and resume events. One flag pairs subscribing with unsubscribing, so
 * Initialize may be repeated and Shutdown may come first or twice.
 */
#include "game/framework/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenEngine.h"
#include "game/framework/Events.h"

namespace wg {
namespace {
bool g_initialized = false;
// These limits only decide whether Initialize warns and reserve nothing; the warning text spells
// out 500 and 100 itself, so change both together.
constexpr std::size_t kTweenCapacity = 500;
constexpr std::size_t kSequenceCapacity = 100;
} // namespace

void TweenManager::Initialize(World& world) {
    // Drops the earlier subscriptions first, so that a second start does not subscribe the
    // handlers twice.
    if (g_initialized) Shutdown();
    tween::TweenEngine& tweens = world.Tweens();
    tweens.SetDefaultEase(tween::Ease::Linear);
    // The engine's pools are sized when the world makes it; they only grow from there.
    if (tweens.TweenCapacity() < kTweenCapacity || tweens.SequenceCapacity() < kSequenceCapacity)
        Log::Warning("TweenManager: the tween engine starts with less room than 500 tweens and 100 sequences.");
    Events::ApplicationPaused.Subscribe<&TweenManager::OnApplicationPaused>();
    Events::ApplicationResumed.Subscribe<&TweenManager::OnApplicationResumed>();
    g_initialized = true;
}

void TweenManager::Shutdown() {
    if (!g_initialized) return;
    Events::ApplicationPaused.Unsubscribe<&TweenManager::OnApplicationPaused>();
    Events::ApplicationResumed.Unsubscribe<&TweenManager::OnApplicationResumed>();
    g_initialized = false;
}

bool TweenManager::IsInitialized() { return g_initialized; }

void TweenManager::OnApplicationPaused() {}
void TweenManager::OnApplicationResumed() {}

} // namespace wg
