/*
 * Registers both screen components and adds the editor's static reset to the engine's reset hooks.
 */
#include "game/editorscreen/EditorScreenTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeInfo.h"
#include "game/editorscreen/EditorScreen.h"
#include "game/editorscreen/MyLevelsScreen.h"

namespace game {

void RegisterEditorScreenTypes(engine::TypeRegistry& registry) {
  registry.Register<EditorScreen>();
  registry.Register<MyLevelsScreen>();
  // Registration runs on each call, but a repeated hook would only pile up.
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Engine::Get().hooks.onReset.push_back([] { EditorScreen::ResetStatics(); });
}

}  // namespace game
