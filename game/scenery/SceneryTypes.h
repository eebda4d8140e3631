#pragma once
// Registers the scenery components (rocks, glows) with the content type registry.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterSceneryTypes(engine::TypeRegistry& registry);
}
