/*
 * Registers the menus' component types on every call, and hooks the reset of Menu's and
 * RateThisApp's statics into the engine once.
 */
#include "game/menus/MenusTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Graphic.h"
#include "game/experimental/HandPromo.h"
#include "game/menus/LevelButton.h"
#include "game/menus/Menu.h"
#include "game/menus/MenuTour.h"
#include "game/menus/RateThisApp.h"
#include "game/menus/UIShape.h"

namespace game {

void RegisterMenusTypes(engine::TypeRegistry& registry) {
  registry.Register<Menu>();
  registry.Register<LevelButton>();
  registry.Register<MenuTour>();
  registry.Register<RateThisApp>();
  registry.Register<HandPromo>();
  registry.Register<UIShape, engine::Graphic>();
  // Guards the hook alone: without it a second call would add a second reset callback.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] {
    Menu::ResetStatics();
    RateThisApp::ResetStatics();
  });
}

}  // namespace game
