/*
 * Makes the widget types known to the given registry and hooks the reset of two of them into the
 * engine.
 */
#include "game/widgets/WidgetsTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/widgets/Lang.h"
#include "game/widgets/LangStrings.h"
#include "game/widgets/MenuButton.h"
#include "game/widgets/PointerWording.h"
#include "game/widgets/UI_LabelEasing.h"

namespace game {

void RegisterWidgetsTypes(engine::TypeRegistry& registry) {
  registry.Register<UI_LabelEasing>();
  registry.Register<MenuButton>();
  registry.Register<Lang>();
  registry.Register<PointerWording>();
  registry.Register<LangStrings>();
  // The flag outlives the call, so registering again, even with another registry, adds no second
  // reset callback.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Engine::Get().hooks.onReset.push_back([] {
      UI_LabelEasing::ResetStatics();
      LangStrings::ResetStatics();
    });
  }
}

}  // namespace game
