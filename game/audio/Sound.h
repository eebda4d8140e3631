#pragma once
// Sound: one playing sound effect. Every play makes its own player object under
// "SoundContainer", which removes itself once its clip has ended; the live players are listed so
// a caller can cap how many copies of one clip sound together, and one master volume scales or
// mutes them all. Every sound effect of the game goes through Play.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace engine

namespace game {

class Sound : public engine::Component {
 public:
  WOBBLE_COMPONENT(Sound)

  /// The live players, oldest first.
  static std::vector<engine::Ref<Sound>> soundCollection;
  /// Parent of every player object; made again when it has been destroyed (its scene unloaded).
  static engine::Ref<engine::Transform> soundContainer;
  /// Master volume of every effect: the sound setting writes 0 (off) or 1 (on).
  static float mainVolume;

  /// Identity number of the clip played (the same for every play of one clip).
  int id = 0;
  /// The player's source; null on a refused play.
  engine::Ref<engine::AudioSource> aSrc;
  /// The player's own volume factor; what is heard is initVolume x mainVolume.
  float initVolume = 1;

  /// Plays `clip` after `delay` seconds (frame clock) unless `maxInstances` players of the same
  /// clip exist already (a delayed one counts from now). A refused play, or one without a clip,
  /// returns a player with no source, whose operations do nothing; it is gone at the frame's end.
  static Sound* Play(const std::shared_ptr<engine::AudioClip>& clip, int maxInstances, float delay);
  static Sound* Play(const std::shared_ptr<engine::AudioClip>& clip, float delay) { return Play(clip, 1, delay); }
  static Sound* Play(const std::shared_ptr<engine::AudioClip>& clip, double delay) {
    return Play(clip, 1, static_cast<float>(delay));
  }
  static Sound* Play(const std::shared_ptr<engine::AudioClip>& clip, int maxInstances) {
    return Play(clip, maxInstances, 0.0f);
  }
  /// By default a clip never overlaps itself.
  static Sound* Play(const std::shared_ptr<engine::AudioClip>& clip) { return Play(clip, 1, 0.0f); }

  // These do nothing while mainVolume is below 0.001, or on a player without a source.
  void SetVolume(float volume);
  /// 1 is normal; below 0.01 the player ends at the end of the frame.
  void SetPitch(float pitch);
  void SetName(const std::string& text);

  /// Follows a change of mainVolume.
  void Update() override;
  /// A player whose clip has ended (or whose pitch fell below 0.01) leaves the list and goes.
  void LateUpdate() override;

  /// The identity number of a clip, as players record it.
  static int IdOf(const engine::AudioClip& clip);
  /// Empties the list, forgets the container and puts the volume back to 1 (Engine::Reset).
  static void ResetStatics();

 private:
  static void EnsureContainer();
  static void ForgetDead();
  static int CountPlaying(int clipId);
  static bool Muted() { return mainVolume < 0.001f; }
};

}  // namespace game
