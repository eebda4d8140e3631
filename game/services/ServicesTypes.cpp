#include "game/services/ServicesTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/Anal.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
  registry.Register<Anal>();
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] { Anal::ResetStatics(); });
}

}  // namespace game
