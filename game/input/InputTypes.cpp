/*
 * Registers two component types on every call but adds the TouchInput reset hook only on the
 * first, since a second push would make each reset run it twice.
 */
#include "game/input/InputTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/input/KeyboardControls.h"
#include "game/input/TouchController.h"
#include "game/input/TouchInput.h"

namespace game {

void RegisterInputTypes(engine::TypeRegistry& registry) {
  registry.Register<KeyboardControls>();
  registry.Register<TouchController::TouchController>();
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] { TouchController::TouchInput::ResetStatics(); });
}

}  // namespace game
