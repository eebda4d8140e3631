#include "game/world/WorldTypes.h"

#include "engine/reflect/TypeInfo.h"

namespace game {

void RegisterWorldTypes(engine::TypeRegistry& registry) {
  (void)registry;
}

}  // namespace game
