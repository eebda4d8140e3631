#pragma once
// EffectorSounds: the effectors' ways of playing a registry sound group (Data.sound) through
// Sound.Play: its first clip, its first two clips (the second after a delay), or one clip at
// random. A group the content lacks is logged by the registry and plays nothing.

#include <string>

namespace game {

class EffectorSounds {
 public:
  /// Clip 0 of `key`, after `delay` seconds (frame clock).
  static void PlayFirst(const std::string& key, float delay = 0);
  /// Clip 0 at once and clip 1 after `delay`; a group of one clip plays only that.
  static void PlayPair(const std::string& key, float delay);
  /// One clip of `key` at random, with at most `maxInstances` of it sounding together.
  static void PlayRandom(const std::string& key, int maxInstances);
};

}  // namespace game
