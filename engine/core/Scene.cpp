/*
 * Owns a scene's root objects in an ordered list and steps its physics world if there is one;
 * AddRoot and TakeRoot pass ownership in and out, so a root can change scenes without being
 * destroyed.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string n, bool dormant) : Object(std::move(n)), dormant_(dormant) {}

Scene::~Scene() {
  // Objects go before the world their bodies live in.
  while (!roots_.empty()) roots_.pop_back();
  physics_.reset();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

void Scene::Simulate(float dt) {
  if (physics_) physics_->Step(dt);
}

void Scene::AddRoot(std::unique_ptr<GameObject> root, int index) {
  // An index outside the list, such as the default -1, appends; with three roots, index 0 puts the
  // new one first and index 3 puts it last.
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(std::move(root));
  else roots_.insert(roots_.begin() + index, std::move(root));
}

// Returns null and changes nothing when the object is not a root of this scene.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

int Scene::RootIndex(const GameObject* root) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == root) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
