#pragma once
// SceneManager: the loaded scenes, which one is current, moving roots between scenes, and
// discarding scenes (completed at the end of the frame).

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  /// A new, empty, loaded scene. The first scene created becomes current.
  Scene* CreateScene(std::string name);
  /// The dormant scene that holds content templates; created on first use.
  Scene* templates();

  /// New parentless objects go to the current scene.
  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) const { return scenes_[index].get(); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  /// Moves a root object (with its tree) to another scene; a child is detached first.
  /// Moving out of the template scene wakes the tree; an awake tree moved into it gets its
  /// OnDisable and stops running (routines end) until it comes out again.
  void MoveGameObjectToScene(GameObject* object, Scene* scene);

  /// Marks the scene discarded: its roots are destroyed and it is removed at the end of the
  /// frame. If it was current, the first remaining loaded scene becomes current.
  void UnloadSceneAsync(Scene* scene);

  /// Completes pending unloads (called by the frame loop after end-of-frame destroys).
  void FinishUnloads();
  /// Destroys every scene (engine reset).
  void Clear();

 private:
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> templates_;
  Scene* active_ = nullptr;
  std::vector<Scene*> pendingUnload_;
};

}  // namespace engine
