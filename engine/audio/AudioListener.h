#pragma once
// AudioListener: the ear of the scene, normally on the main camera. Sounds are not placed in
// space, so where it sits does not change what is heard; it carries the master volume of all
// sound, and the audio system warns once when more than one is active.

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

class AudioListener : public Component {
 public:
  WOBBLE_COMPONENT(AudioListener)
  ~AudioListener() override;

  /// Master volume of every source, in [0, 1]; process-wide, back to 1 on Engine::Reset.
  static float volume();
  static void SetVolume(float volume);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
