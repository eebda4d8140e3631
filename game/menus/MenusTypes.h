#pragma once
// The menus' component types, for content.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterMenusTypes(engine::TypeRegistry& registry);
}
