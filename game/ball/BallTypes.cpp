/*
 * Registers the ball's component types and hooks the clearing of the ball list into the engine's
 * reset.
 */
#include "game/ball/BallTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/ball/Player.h"
#include "game/ball/PlayerEyes.h"
#include "game/ball/PlayerMenu.h"
#include "game/ball/PlayerSkin.h"
#include "game/ball/SoftbodyNode.h"

namespace game {

void RegisterBallTypes(engine::TypeRegistry& registry) {
  registry.Register<Player>();
  registry.Register<PlayerEyes>();
  registry.Register<PlayerMenu>();
  registry.Register<PlayerSkin>();
  registry.Register<SoftbodyNode>();
  // Registration may run more than once in a process; the static flag keeps the reset hook from
  // being added again.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::Get().hooks.onReset.push_back([] { Player::ResetStatics(); });
  }
}

}  // namespace game
