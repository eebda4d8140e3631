/*
 * Supplies the empty reflection body of a component without fields.
 */
#include "game/authoring/EffectorsSolve.h"

namespace game {

void EffectorsSolve::Reflect(engine::TypeBuilder<EffectorsSolve>&) {}

}  // namespace game
