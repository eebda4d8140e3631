#pragma once
// Registers the physics layer's components for content and cloning, and the loader that makes
// a PhysicsMaterial2D from content (a JSON file or an inline definition:
// {"friction": 0.6, "bounciness": 0}).

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
