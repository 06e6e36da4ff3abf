#pragma once
// The tween engine's start-up: its defaults for the game, and the two application-life handlers
// it keeps subscribed while the game runs (they do nothing; the engine needs no pause handling
// since a paused application steps no frames).
namespace wg {

class World;

class TweenManager {
public:
    // Linear default ease; finished tweens are never recycled (handles go stale instead); room for
    // 500 tweens and 100 sequences at start, growing when needed.
    static void Initialize(World& world);
    // Removes the handlers; safe to call when not initialised.
    static void Shutdown();
    static bool IsInitialized();

private:
    static void OnApplicationPaused();
    static void OnApplicationResumed();
};

} // namespace wg
