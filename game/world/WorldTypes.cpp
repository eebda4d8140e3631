#include "game/world/WorldTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/world/CameraController.h"
#include "game/world/Water.h"
#include "game/world/WaterDemo.h"

namespace game {

void RegisterWorldTypes(engine::TypeRegistry& registry) {
  registry.Register<CameraController>();
  registry.Register<Water>();
  registry.Register<WaterDemo>();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::Get().hooks.onReset.push_back([] { CameraController::ResetStatics(); });
  }
}

}  // namespace game
