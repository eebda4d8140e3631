/*
 * Looks up a clip list by key on each call and passes one or two of its clips to Sound::Play; a
 * null or empty list ends the call early.
 */
#include "game/effectors/EffectorSounds.h"

#include "game/audio/Sound.h"
#include "game/core/Data.h"
#include "game/toolkit/ExtensionMethod.h"

namespace game {

void EffectorSounds::PlayFirst(const std::string& key, float delay) {
  const ClipList* clips = Data::FindSound(key);
  if (!clips || clips->empty()) return;
  // A zero or negative delay takes the call without a delay argument.
  if (delay > 0) Sound::Play(clips->front(), delay);
  else Sound::Play(clips->front());
}

void EffectorSounds::PlayPair(const std::string& key, float delay) {
  const ClipList* clips = Data::FindSound(key);
  if (!clips || clips->empty()) return;
  Sound::Play((*clips)[0]);
  if (clips->size() > 1) Sound::Play((*clips)[1], delay);
}

void EffectorSounds::PlayRandom(const std::string& key, int maxInstances) {
  const ClipList* clips = Data::FindSound(key);
  if (!clips || clips->empty()) return;
  Sound::Play(ExtensionMethod::GetRandom(*clips), maxInstances, 0.0f);
}

}  // namespace game
