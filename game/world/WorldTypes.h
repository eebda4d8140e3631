#pragma once
// The world objects' component types (water, portals, impact sounds, props), for content.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterWorldTypes(engine::TypeRegistry& registry);
}
