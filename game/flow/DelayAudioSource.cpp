/*
 * Thins out repeated plays: each accepted Play starts a delay sequence under a fixed id, and calls
 * are dropped while it exists.
 */
#include "game/flow/DelayAudioSource.h"

namespace wg {

void DelayAudioSource::Play() {
    if (ContainsSequence(DelayStringId)) return;
    DelaySequence(delay).SetId(DelayStringId);
    if (AudioSource* player = GetAudioSource()) player->Play();
}

void DelayAudioSource::Stop() {
    if (AudioSource* player = GetAudioSource()) player->Stop();
}

} // namespace wg
