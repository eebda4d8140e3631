#include "game/scenery/SceneryTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "game/scenery/GlowMesh.h"
#include "game/scenery/RockProcedural.h"

namespace game {

void RegisterSceneryTypes(engine::TypeRegistry& registry) {
  registry.Register<GlowMesh>();
  registry.Register<RockProcedural>();
}

}  // namespace game
