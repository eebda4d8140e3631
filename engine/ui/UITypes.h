#pragma once
// Registers the UI layer's components for content, cloning and dumps.

namespace engine {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& registry);

}  // namespace engine
