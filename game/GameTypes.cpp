#include "game/GameTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "game/audio/AudioTypes.h"
#include "game/toolkit/FPS.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  game::RegisterAudioTypes(registry);
  registry.Register<FPS>();
}

}  // namespace game
