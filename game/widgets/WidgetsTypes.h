#pragma once
// Registers the UI widgets (animated labels, menu buttons, localisation) for content, and the
// reset of their process-wide state.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterWidgetsTypes(engine::TypeRegistry& registry);

}  // namespace game
