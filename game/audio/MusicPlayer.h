#pragma once
// MusicPlayer: the background music of the main scene. One source, the menu and the game clip,
// a fade of the volume to a target and a cross-fade that dips to silence, changes the clip at the
// bottom of the dip (starting it at a random sample) and rises again. The music setting mutes the
// source without stopping it. Without a source or a clip the player stays silent; that is said
// once in the log.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class MusicPlayer : public engine::Component {
 public:
  WOBBLE_COMPONENT(MusicPlayer)

  static engine::Ref<MusicPlayer> main;

  /// The last volume a fade asked for (or a caller set); a cross-fade ends at it.
  float mainVolume = 1;
  engine::Ref<engine::AudioSource> aSrc;
  std::shared_ptr<engine::AudioClip> clip_Menu;
  std::shared_ptr<engine::AudioClip> clip_Game;

  /// Fades the source to `volume` over `duration` seconds (frame clock); replaces a running fade.
  void FadeVolume(float volume, float duration);
  /// Dips to silence, switches to `clip` half-way and rises to mainVolume over `duration`.
  void SwitchClip(const std::shared_ptr<engine::AudioClip>& clip, float duration);
  void Play();
  void Stop();
  /// Silences the source; playback, volume and the routines go on underneath.
  void Mute(bool state);

  void Awake() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  engine::Routine Fade_Coroutine(float volume, float duration);
  engine::Routine SwitchClip_Coroutine(std::shared_ptr<engine::AudioClip> clip, float duration);
  /// False (said once) when there is no source to play through.
  bool HasSource() const;

  engine::RoutineHandle cor_Fade;
  engine::RoutineHandle cor_SwitchClip;
};

}  // namespace game
