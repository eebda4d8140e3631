#pragma once
// The effectors' component types, for content and cloning.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterEffectorsTypes(engine::TypeRegistry& registry);
}
