#pragma once
// The services' component types, for content.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterServicesTypes(engine::TypeRegistry& registry);
}
