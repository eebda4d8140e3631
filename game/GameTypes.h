#pragma once
// The game's component types, registered with the engine's type registry at start-up.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterGameTypes(engine::TypeRegistry& registry);
}
