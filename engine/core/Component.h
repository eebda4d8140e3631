#pragma once
// Component: behaviour attached to a GameObject, called by the engine at fixed moments.
//
// Moments, in the order one frame calls them (see Engine::RunFrame):
//   Awake      once, when the component exists on an object that is active in the hierarchy of a
//              live (non-template) scene; a tree wakes depth-first, parent before children, each
//              object's components in the order they were added. Fields loaded from content are
//              set before Awake.
//   OnEnable   after Awake, and whenever the component or its object becomes enabled/active.
//   Start      once, before the component's first Update, after every Awake of its batch.
//   FixedUpdate  every physics tick (1/60 s), before automatic worlds step.
//   Update, LateUpdate   every frame.
//   OnDisable  when disabled, deactivated, or before OnDestroy.
//   OnDestroy  when destroyed, if it was awake.
//   Contacts   delivered after a world steps, to every component of both objects.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
class Scene;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  /// Disabled components get no Update/FixedUpdate/LateUpdate and no contacts.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool awakened() const { return awakened_; }
  bool started() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // Routines (C++20 coroutines) owned by this component. They end when the component is
  // destroyed or its object is deactivated; disabling the component alone does not stop them.
  // StartCoroutine runs the routine at once up to its first wait.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

  // Moments. Defaults do nothing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionStay2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  /// After the component's object moved to another scene (a root moved between scenes, or a
  /// parent in another scene). Layers that keep per-scene state (physics worlds) move it here.
  virtual void OnSceneChanged(Scene* previous) {}

  /// The reflected type name ("Rigidbody2D"); empty for types not registered for content.
  virtual const char* TypeName() const { return ""; }

 protected:
  void OnDestroyRequested(float delay) override;
  void OnDestroyImmediateRequested() override;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable sent and not yet balanced by OnDisable
  bool destroying_ = false;
  int listIndex_ = -1;   // index in the engine's list of awake components
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace engine
