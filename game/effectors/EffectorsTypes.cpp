#include "game/effectors/EffectorsTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/effectors/Button_Solve.h"
#include "game/effectors/Effector.h"

namespace game {

void RegisterEffectorsTypes(engine::TypeRegistry& registry) {
  registry.Register<Effector>();
  registry.Register<Button_Solve>();
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] { Button_Solve::ResetStatics(); });
}

}  // namespace game
