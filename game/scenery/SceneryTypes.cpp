#include "game/scenery/SceneryTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/scenery/GlowMesh.h"
#include "game/scenery/Particle.h"
#include "game/scenery/RockProcedural.h"

namespace game {

void RegisterSceneryTypes(engine::TypeRegistry& registry) {
  registry.Register<GlowMesh>();
  registry.Register<Particle>();
  registry.Register<RockProcedural>();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::Get().hooks.onReset.push_back([] { Particle::ResetStatics(); });
  }
}

}  // namespace game
