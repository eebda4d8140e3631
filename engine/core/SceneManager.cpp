/*
 * Owns the loaded scenes and a separate dormant scene for templates, and tracks which scene is
 * current. Unloading takes two steps: UnloadSceneAsync marks the scene and asks for its roots to
 * be destroyed, then FinishUnloads destroys what is left and frees the scene. Moving an object
 * passes its ownership between the root lists before OnSceneChanged is called.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name)));
  Scene* s = scenes_.back().get();
  if (!active_) active_ = s;
  return s;
}

Scene* SceneManager::templates() {
  // Kept outside scenes_, so lookups by name or index do not find it.
  if (!templates_) templates_ = std::make_unique<Scene>("Templates", true);
  return templates_.get();
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->dormant()) return false;
  active_ = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->isLoaded() && s->name == name) return s.get();
  return nullptr;
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene* scene) {
  if (!object || !scene || !scene->isLoaded()) return;
  // Only roots are in a scene's list, so a child must be detached before TakeRoot can find it.
  if (object->parent()) object->transform()->SetParent(nullptr, true);
  Scene* from = object->scene();
  if (from == scene) return;
  std::unique_ptr<GameObject> owned = from ? from->TakeRoot(object) : nullptr;
  if (!owned) return;
  std::vector<std::pair<Ref<Component>, Scene*>> moved;
  object->SetSceneRecursive(scene, moved);
  scene->AddRoot(std::move(owned));
  // The callbacks may destroy the object or some of its components, so both are held by weak
  // references and tested before use.
  Ref<GameObject> self(object);
  for (auto& [component, previous] : moved)
    if (component) component->OnSceneChanged(previous);
  // Waking or quieting is needed only when the move crosses between a dormant and a normal scene.
  if (!self || !object->activeInHierarchy() || from->dormant() == scene->dormant()) return;
  // Out of the templates it wakes; parked among them it goes quiet like a deactivated object.
  if (scene->dormant()) Engine::Get().DisableTree(object);
  else Engine::Get().WakeTree(object);
}

void SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene->dormant()) return;
  // Cleared first, so a second request returns early and the search below cannot pick this scene
  // as current.
  scene->loaded_ = false;
  for (GameObject* root : scene->GetRootGameObjects()) Object::Destroy(root);
  pendingUnload_.push_back(scene);
  if (active_ == scene) {
    // Stays null when no loaded scene remains.
    active_ = nullptr;
    for (const auto& s : scenes_)
      if (s->isLoaded()) {
        active_ = s.get();
        break;
      }
  }
}

void SceneManager::FinishUnloads() {
  if (pendingUnload_.empty()) return;
  std::vector<Scene*> pending;
  // Swapping empties the member list, so unload requests made during the destroys below wait for
  // the next call instead of changing the list being walked.
  pending.swap(pendingUnload_);
  for (Scene* scene : pending) {
    // Objects created in the scene after the unload request go with it too.
    for (GameObject* root : scene->GetRootGameObjects()) Object::DestroyImmediate(root);
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) scenes_.erase(it);
  }
}

void SceneManager::Clear() {
  auto destroyAll = [](Scene* scene) {
    // The count is read again each time because destroying one root may add or remove others.
    while (scene->rootCount() > 0) {
      GameObject* root = scene->GetRootGameObjects().back();
      int before = scene->rootCount();
      Object::DestroyImmediate(root);
      if (scene->rootCount() == before) scene->TakeRoot(root);  // already mid-destroy: just free it
    }
  };
  for (const auto& s : scenes_) destroyAll(s.get());
  if (templates_) destroyAll(templates_.get());
  scenes_.clear();
  templates_.reset();
  active_ = nullptr;
  pendingUnload_.clear();
}

}  // namespace engine
