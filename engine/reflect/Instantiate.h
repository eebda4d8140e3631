#pragma once
// Instantiate: copies an object tree (a live one or a template) into the current scene, or under
// a parent, and wakes the copy as one batch, so every field is copied before any Awake.
//
// The copy has every reflected field of every registered component, and each object's name,
// layer, tag, activeSelf and local placement. A reference to an object or component inside the
// copied tree points at its copy; a reference outside it is kept. Components whose type is not
// registered are left out, with one error line.

#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// The copy keeps the original's local placement, relative to `parent` (or the scene).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// The copy's root at world `position`, turned to the world z angle `rotationZ` (degrees).
GameObject* Instantiate(const GameObject* original, const Vector3& position, float rotationZ,
                        Transform* parent = nullptr);

/// Copies the object that `original` sits on and returns the copy's matching component.
Component* InstantiateComponent(const Component* original, Transform* parent = nullptr);
Component* InstantiateComponent(const Component* original, const Vector3& position, float rotationZ,
                                Transform* parent = nullptr);

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  return static_cast<T*>(InstantiateComponent(original, parent));
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vector3& position, float rotationZ, Transform* parent = nullptr) {
  return static_cast<T*>(InstantiateComponent(original, position, rotationZ, parent));
}

}  // namespace engine
