/*
 * Registers the audio components, installs the clip loader and hooks the static state of both
 * players to the engine's reset.
 */
#include "game/audio/AudioTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/audio/ClipLoader.h"
#include "game/audio/MusicPlayer.h"
#include "game/audio/Sound.h"

namespace game {

void RegisterAudioTypes(engine::TypeRegistry& registry) {
  registry.Register<Sound>();
  registry.Register<MusicPlayer>();
  ClipLoader::Install();
  // Registration may run many times in one process, as in ContentFuzzer; the flag adds the
  // callback just once.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::Get().hooks.onReset.push_back([] {
      Sound::ResetStatics();
      MusicPlayer::ResetStatics();
    });
  }
}

}  // namespace game
