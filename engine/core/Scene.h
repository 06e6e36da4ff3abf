#pragma once
#include <string>
#include <vector>

namespace wg {

class Transform;

enum class SceneKind {
    Regular,
    DontDestroyOnLoad, // objects kept across scene loads
    Templates,         // objects that are only copied, never woken or updated
};

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int buildIndex = -1;
    std::string name;
    SceneKind kind = SceneKind::Regular;
    bool isLoaded = false; // false while its builder runs: nothing in it wakes yet
    std::vector<Transform*> roots;
};

// Handed out by an asynchronous load; done once the scene's objects have woken.
struct AsyncOperation {
    int buildIndex = -1;
    bool isDone = false;
};

} // namespace wg
