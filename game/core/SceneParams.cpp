/*
 * Registers the empty FillParams with the reflection builder under its name.
 */
#include "game/core/SceneParams.h"

namespace game {

void SceneParams::Reflect(engine::TypeBuilder<SceneParams>& t) { t.Method("FillParams", &SceneParams::FillParams); }

}  // namespace game
