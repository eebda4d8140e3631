/*
 * Hands the world objects' component types to the given registry and, on the first call in the
 * process, hooks CameraController::ResetStatics into the engine's reset.
 */
#include "game/world/WorldTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/world/CameraController.h"
#include "game/world/CustomCirclePhysics2D.h"
#include "game/world/HingeStone.h"
#include "game/world/PhysSound.h"
#include "game/world/Portal.h"
#include "game/world/SpriteGravityAligner.h"
#include "game/world/Water.h"
#include "game/world/WaterDemo.h"
#include "game/world/WorldDemo.h"

namespace game {

void RegisterWorldTypes(engine::TypeRegistry& registry) {
  registry.Register<CameraController>();
  registry.Register<CustomCirclePhysics2D>();
  registry.Register<HingeStone>();
  registry.Register<PhysSound>();
  registry.Register<Portal>();
  registry.Register<SpriteGravityAligner>();
  registry.Register<Water>();
  registry.Register<WaterDemo>();
  registry.Register<WorldDemo>();
  // The types register on every call, as each may bring another registry, but the flag lasts for
  // the process, so a second call does not push the hook again.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] { CameraController::ResetStatics(); });
}

}  // namespace game
