#pragma once
// GameObject: a named node of a scene with a layer, an activation flag, one Transform, an
// ordered list of components and ordered children. A parent owns its children; a scene owns its
// root objects.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
 public:
  /// Creates an object under `parent`, or as a root of the current scene when parent is null.
  /// The object's Transform keeps its local values at zero position, no rotation, unit scale.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // UI objects: Create, then AddComponent<RectTransform>() replaces the Transform.

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const;

  /// Physics layer 0..31.
  int layer = 0;
  std::string tag;
  /// The content file a root was built from ("levels/Level3.json"), kept by its copies, so an
  /// error found while the game runs names the file as well as the object; null otherwise.
  std::shared_ptr<const std::string> contentFile;
  /// "levels/Level3.json: Level3/Rock2": the object as content errors name it (the file of the
  /// topmost ancestor that has one, then the object path).
  std::string ContentPlace() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  /// Adds a component; on an awake object it wakes at once (Awake, OnEnable) and starts before
  /// its first Update. Adding a Transform subtype (RectTransform) replaces the Transform and
  /// keeps the hierarchy and local values.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    if constexpr (std::is_base_of_v<Transform, T>) {
      auto c = std::make_unique<T>(std::forward<Args>(args)...);
      T* raw = c.get();
      ReplaceTransform(std::move(c));
      return raw;
    } else {
      auto c = std::make_unique<T>(std::forward<Args>(args)...);
      T* raw = c.get();
      AddComponentOwned(std::move(c));
      return raw;
    }
  }
  /// Adds an already constructed component (the content loader's path); a Transform subtype
  /// replaces the Transform.
  Component* AddComponentOwned(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// Depth-first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const;

  /// First active object with this name in the loaded scenes (not templates); null if none.
  /// A name with '/' is a path from a root ("Canvas/Menu/Play").
  static GameObject* Find(std::string_view name);

  /// Child by name, or by a '/'-separated path below this object; inactive children included.
  GameObject* FindChild(std::string_view path) const;

  /// Path from the scene root, names joined by '/'.
  std::string GetPath() const;

 protected:
  void OnDestroyRequested(float delay) override;
  void OnDestroyImmediateRequested() override;

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Component;
  explicit GameObject(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void ReplaceTransform(std::unique_ptr<Transform> replacement);
  void UpdateActiveInHierarchy(bool parentActive);
  void DestroyTree();
  void DestroyComponent(Component* component);
  void SetSceneRecursive(Scene* scene, std::vector<std::pair<Ref<Component>, Scene*>>& moved);
  std::unique_ptr<GameObject> Detach();

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  std::vector<std::unique_ptr<Component>> components_;  // components_[0] is the Transform
  std::vector<std::unique_ptr<GameObject>> children_;   // sibling order
};

}  // namespace engine
