/*
 * Forwards each request to the player that GetAudioSource() returns; without a player the request
 * is silently dropped.
 */
#include "game/flow/SimpleAudioSource.h"

namespace wg {

void SimpleAudioSource::Play() {
    if (AudioSource* player = GetAudioSource()) player->Play();
}

void SimpleAudioSource::Pause() {
    if (AudioSource* player = GetAudioSource()) player->Pause();
}

void SimpleAudioSource::Stop() {
    if (AudioSource* player = GetAudioSource()) player->Stop();
}

} // namespace wg
