/*
 * Registers the game's component types by calling one function per game area, then adds FPS
 * itself. A new area has to be added to this list for its types to be known.
 */
#include "game/GameTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "game/audio/AudioTypes.h"
#include "game/authoring/AuthoringTypes.h"
#include "game/ball/BallTypes.h"
#include "game/core/CoreTypes.h"
#include "game/editorscreen/EditorScreenTypes.h"
#include "game/effectors/EffectorsTypes.h"
#include "game/input/InputTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/scenery/SceneryTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/toolkit/FPS.h"
#include "game/widgets/WidgetsTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  // The qualification is needed: the argument's type is in namespace engine, so an unqualified
  // call would also find engine::RegisterAudioTypes by argument-dependent lookup and be ambiguous.
  game::RegisterAudioTypes(registry);
  game::RegisterAuthoringTypes(registry);
  game::RegisterBallTypes(registry);
  game::RegisterCoreTypes(registry);
  game::RegisterEditorScreenTypes(registry);
  game::RegisterEffectorsTypes(registry);
  game::RegisterInputTypes(registry);
  game::RegisterMenusTypes(registry);
  game::RegisterSceneryTypes(registry);
  game::RegisterServicesTypes(registry);
  game::RegisterWidgetsTypes(registry);
  game::RegisterWorldTypes(registry);
  registry.Register<FPS>();
}

}  // namespace game
