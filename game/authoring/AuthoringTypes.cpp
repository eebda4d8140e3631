/*
 * Enters the two level-authoring components in the type registry, so that content can use them by
 * type.
 */
#include "game/authoring/AuthoringTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "game/authoring/GradientChecker.h"
#include "game/authoring/LevelExamplesSwitcher.h"

namespace game {

void RegisterAuthoringTypes(engine::TypeRegistry& registry) {
  registry.Register<GradientChecker>();
  registry.Register<LevelExamplesSwitcher>();
}

}  // namespace game
