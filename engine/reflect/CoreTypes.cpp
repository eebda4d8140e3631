#include "engine/reflect/CoreTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

void ReflectTransform(TypeBuilder<Transform>& t) {
  t.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}

void ReflectGameObject(TypeBuilder<GameObject>& t) { t.Method("SetActive", &GameObject::SetActive); }

}  // namespace

void RegisterCoreTypes(TypeRegistry& registry) {
  registry.RegisterAs<Transform>("Transform", &ReflectTransform);
  registry.RegisterAs<GameObject>("GameObject", &ReflectGameObject);
}

}  // namespace engine
