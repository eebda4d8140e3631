#include "game/menus/MenusTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/menus/Menu.h"

namespace game {

void RegisterMenusTypes(engine::TypeRegistry& registry) {
  registry.Register<Menu>();
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] { Menu::ResetStatics(); });
}

}  // namespace game
