/*
 * Describes Transform's local placement as limited properties and GameObject's SetActive as a
 * callable method, then registers both types by name.
 */
#include "engine/reflect/CoreTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// Values go through the getters and setters rather than raw members; only local values are listed,
// so world placement follows from the parent.
void ReflectTransform(TypeBuilder<Transform>& t) {
  t.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition).Limits(-1e5, 1e5)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles).Limits(-1e6, 1e6)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale).Limits(-1000, 1000);
}

void ReflectGameObject(TypeBuilder<GameObject>& t) { t.Method("SetActive", &GameObject::SetActive); }

}  // namespace

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.RegisterAs<Transform>("Transform", &ReflectTransform);
  registry.RegisterAs<GameObject>("GameObject", &ReflectGameObject);
}

}  // namespace engine
