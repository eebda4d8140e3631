#include "game/world/WorldTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/world/CameraController.h"
#include "game/world/Water.h"

namespace game {

void RegisterWorldTypes(engine::TypeRegistry& registry) {
  registry.Register<CameraController>();
  registry.Register<Water>();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::Get().hooks.onReset.push_back([] { CameraController::ResetStatics(); });
  }
}

}  // namespace game
