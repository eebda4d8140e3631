#pragma once
// The core's reflected types: Transform (its local values, for cloning and dumps) and
// GameObject as an event target (SetActive). Call before the other layers' registrations:
// RectTransform names Transform as its base.

namespace engine {

class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace engine
