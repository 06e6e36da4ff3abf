#pragma once
// Plays the game's named sounds when they are asked for. Each sound is an audio source component
// on its own scene object, set when the scene is built; a missing or destroyed one stays silent.
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/ISoundManager.h"

namespace wg {

class SimpleAudioSource;
class DelayAudioSource;

class SoundManager : public ISoundManager {
    WG_COMPONENT(SoundManager)

public:
    SoundManager() = default;
    SoundManager(const SoundManager& other)
        : ISoundManager(other), click(other.click), coinsCountChanged(other.coinsCountChanged),
          success(other.success) {}

    void OnRequestClickSound();
    void OnRequestSuccessSound();
    void OnRequestCoinCountChangedSound();

    // The objects carrying the sources (a SimpleAudioSource, a DelayAudioSource, a
    // SimpleAudioSource).
    ObjectRef click;
    ObjectRef coinsCountChanged;
    ObjectRef success;

    // A copy of a template points at the copies of the template's sound objects.
    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static ObjectRef MapRef(const CloneMap& map, ObjectRef ref) {
        GameObject* object = map.Map(ref.Get());
        return object ? object->Ref() : ObjectRef{};
    }
    template <class T>
    static T* Resolve(ObjectRef ref) {
        GameObject* object = ref.Get();
        return object ? object->GetComponent<T>() : nullptr;
    }
};

} // namespace wg
