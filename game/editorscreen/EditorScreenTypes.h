#pragma once
// The editor screens' component types, for content.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterEditorScreenTypes(engine::TypeRegistry& registry);
}
