#pragma once
// The game core's component types, for content and cloning, and the reset of its process-wide
// fields.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterCoreTypes(engine::TypeRegistry& registry);
}
