/*
 * Registers the core component types and the names of the star kinds with the given registry, and
 * ties the reset of the core's static fields to the engine's reset.
 */
#include "game/core/CoreTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/core/AutoPlay.h"
#include "game/core/Data.h"
#include "game/core/FastForward.h"
#include "game/core/Finish.h"
#include "game/core/GameController.h"
#include "game/core/Globals.h"
#include "game/core/Level.h"
#include "game/core/RingTutorial.h"
#include "game/core/SceneParams.h"
#include "game/core/Star.h"

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& registry) {
  registry.Register<Globals>();
  registry.Register<Data>();
  registry.Register<GameController>();
  registry.Register<Level>();
  registry.Register<SceneParams>();
  registry.Register<Star>();
  registry.Register<Finish>();
  registry.Register<AutoPlay>();
  registry.Register<FastForward>();
  registry.RegisterEnum<Star::Type>({{Star::Type::Normal, "Normal"}, {Star::Type::Big, "Big"}, {Star::Type::Secret, "Secret"}});
  // Registration may run again for another registry, but the hook must be added once; otherwise
  // each further call would add another round of the same resets.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  // RingTutorial is reset here although it is not among the types registered above.
  engine::Engine::Get().hooks.onReset.push_back([] {
    Globals::ResetStatics();
    Data::ResetStatics();
    GameController::ResetStatics();
    Level::ResetStatics();
    Star::ResetStatics();
    Finish::ResetStatics();
    FastForward::ResetStatics();
    RingTutorial::ResetStatics();
  });
}

}  // namespace game
