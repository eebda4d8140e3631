/*
 * Registers the services' component types and has their static state reset with the engine.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/services/AdsInitializer.h"
#include "game/services/Anal.h"
#include "game/services/RewardedVideoOverlay.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
  registry.Register<Anal>();
  registry.Register<AdsInitializer>();
  registry.Register<RewardedVideoOverlay>();
  static bool hooked = false;
  // Types go into each registry passed in, but a second hook would only repeat the resets.
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] {
    Anal::ResetStatics();
    AdsInitializer::ResetStatics();
  });
}

}  // namespace game
