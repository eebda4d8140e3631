#pragma once
// The level-authoring helpers' component types, for content.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterAuthoringTypes(engine::TypeRegistry& registry);
}
