#pragma once
// Scene: an ordered set of root objects, optionally with a physics world of its own.
// The main scene's world steps itself every physics tick; a level scene's world steps only when
// asked (Simulate). A template scene is dormant: its objects never wake, update or draw; content
// templates (prefabs, level templates) live there and are copied out with Instantiate.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

/// A scene's physics world as the frame loop sees it; the physics layer provides it.
class ScenePhysics {
 public:
  virtual ~ScenePhysics() = default;
  /// Advances the world by dt seconds and delivers its contacts.
  virtual void Step(float dt) = 0;
};

class Scene final : public Object {
 public:
  explicit Scene(std::string name, bool dormant = false);
  ~Scene() override;

  /// True until the scene is discarded.
  bool isLoaded() const { return loaded_; }
  bool dormant() const { return dormant_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  /// The roots in order, without a copy (per-frame walks); the hierarchy must not change while
  /// walking it.
  std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

  /// The physics world, or null when the scene has none yet.
  ScenePhysics* physics() const { return physics_.get(); }
  void SetPhysics(std::unique_ptr<ScenePhysics> physics) { physics_ = std::move(physics); }
  /// When set, the frame loop steps this scene's world every physics tick.
  bool autoSimulation = false;
  /// Steps the world by dt (no-op without a world).
  void Simulate(float dt);

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  void AddRoot(std::unique_ptr<GameObject> root, int index = -1);
  std::unique_ptr<GameObject> TakeRoot(GameObject* root);
  int RootIndex(const GameObject* root) const;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::unique_ptr<ScenePhysics> physics_;
  bool loaded_ = true;
  bool dormant_ = false;
};

}  // namespace engine
