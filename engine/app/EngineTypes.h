#pragma once
// Every engine layer's reflected types, registered in the one order that works: core first,
// because the other layers' types name Transform as a base. Registration is idempotent.

namespace engine {
class TypeRegistry;
void RegisterEngineTypes(TypeRegistry& registry);
}  // namespace engine
