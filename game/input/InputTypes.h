#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

/// The touch module's component, and its reset hook.
void RegisterInputTypes(engine::TypeRegistry& registry);

}  // namespace game
