#include "game/GameTypes.h"

namespace game {
void RegisterGameTypes(engine::TypeRegistry& registry) { (void)registry; }
}  // namespace game
