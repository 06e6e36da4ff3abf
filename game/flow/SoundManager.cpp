/*
 * Turns three global sound requests into plays of the audio sources its object references lead to.
 * The component is looked up at each request, so an object that is gone, or lacks the expected
 * source type, hands PlaySound a null.
 */
#include "game/flow/SoundManager.h"

#include "game/flow/DelayAudioSource.h"
#include "game/flow/GlobalEvents.h"
#include "game/flow/SimpleAudioSource.h"

namespace wg {

void SoundManager::Awake() {
    ISoundManager::Awake();
    GlobalEvents::RequestClickSound.Subscribe<&SoundManager::OnRequestClickSound>(this);
    GlobalEvents::RequestSuccessSound.Subscribe<&SoundManager::OnRequestSuccessSound>(this);
    GlobalEvents::RequestCoinCountChangedSound.Subscribe<&SoundManager::OnRequestCoinCountChangedSound>(this);
}

void SoundManager::OnDestroy() {
    GlobalEvents::RequestClickSound.Unsubscribe<&SoundManager::OnRequestClickSound>(this);
    GlobalEvents::RequestSuccessSound.Unsubscribe<&SoundManager::OnRequestSuccessSound>(this);
    GlobalEvents::RequestCoinCountChangedSound.Unsubscribe<&SoundManager::OnRequestCoinCountChangedSound>(this);
    ISoundManager::OnDestroy();
}

void SoundManager::OnCloned(const CloneMap& map) {
    ISoundManager::OnCloned(map);
    // The copy constructor took over the template's references; without this step a cloned manager
    // would play the template's sources. A reference with no mapped object becomes empty.
    click = MapRef(map, click);
    coinsCountChanged = MapRef(map, coinsCountChanged);
    success = MapRef(map, success);
}

void SoundManager::OnRequestClickSound() { PlaySound(Resolve<SimpleAudioSource>(click)); }

void SoundManager::OnRequestSuccessSound() { PlaySound(Resolve<SimpleAudioSource>(success)); }

void SoundManager::OnRequestCoinCountChangedSound() { PlaySound(Resolve<DelayAudioSource>(coinsCountChanged)); }

} // namespace wg
