/*
 * Keeps the ownership tree of objects: a parent's children_ or a scene's roots own an object, and
 * components_ owns its components with the Transform at index 0. Creation links an object into the
 * tree before telling the Engine, which wakes it at once or when the open batch closes. Activation
 * settles the cached activeInHierarchy_ flags of a subtree before the Engine sends callbacks.
 * Destruction runs callbacks, then cuts handles, then frees. As callbacks may destroy objects in
 * turn, the destroy code holds Ref handles and checks them again after calling out.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A callback may add or remove components and so reallocate components_; walking this copy stays
// valid, and a component destroyed meanwhile reads as null.
std::vector<Ref<Component>> SnapshotComponents(const GameObject* go) {
  std::vector<Ref<Component>> out;
  out.reserve(go->components().size());
  for (const auto& c : go->components()) out.emplace_back(c.get());
  return out;
}

// Parents come before their children, so the object passed in is out.front(), which DestroyTree
// relies on.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (const auto& child : go->children()) CollectTree(child.get(), out);
}

bool Matches(std::string_view name, const GameObject* go) { return go->name == name; }

// Matches one path segment per level and backtracks: for "a/b" with two siblings named "a", a
// first one without a child "b" does not end the search, and the second is tried. With activeOnly,
// an inactive object hides everything below it.
GameObject* FindPath(const std::vector<std::unique_ptr<GameObject>>& level, std::string_view path,
                     bool activeOnly) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& go : level) {
    if (activeOnly && !go->activeInHierarchy()) continue;
    if (!Matches(head, go.get())) continue;
    if (slash == std::string_view::npos) return go.get();
    if (GameObject* found = FindPath(go->children(), path.substr(slash + 1), activeOnly)) return found;
  }
  return nullptr;
}

GameObject* FindByName(const GameObject* go, std::string_view name) {
  if (!go->activeInHierarchy()) return nullptr;
  if (go->name == name) return const_cast<GameObject*>(go);
  for (const auto& child : go->children())
    if (GameObject* found = FindByName(child.get(), name)) return found;
  return nullptr;
}
}  // namespace

GameObject::GameObject(std::string n) : Object(std::move(n)) {}

GameObject::~GameObject() {
  // Children first, then components, then the Transform (components_[0]) last.
  children_.clear();
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  auto t = std::make_unique<Transform>();
  t->gameObject_ = go;
  // With this set, WakeComponent goes straight to its OnEnable check: the Transform gets no Awake,
  // no entry in the awake list and no Start.
  t->awakened_ = true;
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  if (parent) {
    GameObject* p = parent->gameObject();
    go->scene_ = p->scene_;
    go->transform_->parent_ = parent;
    go->activeInHierarchy_ = p->activeInHierarchy_;
    p->children_.push_back(std::move(owned));
  } else {
    Scene* scene = Engine::Get().scenes().GetActiveScene();
    if (!scene) scene = Engine::Get().scenes().CreateScene("Untitled");
    go->scene_ = scene;
    scene->AddRoot(std::move(owned));
  }
  // Comes last because WakeTree reads the scene and the active flag set above. Outside a batch
  // only the Transform exists by now; later components wake through NotifyComponentAdded.
  Engine::Get().NotifyCreated(go);
  return go;
}

Scene* GameObject::scene() const { return scene_; }

// The upward link lives in the Transform and the owning link in the parent's children_, so code
// that moves an object must change both.
GameObject* GameObject::parent() const {
  return transform_ && transform_->parent_ ? transform_->parent_->gameObject() : nullptr;
}

Component* GameObject::AddComponentOwned(std::unique_ptr<Component> component) {
  if (auto* t = dynamic_cast<Transform*>(component.get())) {
    // A Transform subtype (RectTransform from content) replaces the Transform, as AddComponent does.
    component.release();
    ReplaceTransform(std::unique_ptr<Transform>(t));
    return t;
  }
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  // Outside a batch, on an active object in a live scene, Awake and OnEnable run inside this call;
  // fields they read must be set beforehand.
  Engine::Get().NotifyComponentAdded(raw);
  return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform_;
  replacement->CopyFrom(*old);
  replacement->gameObject_ = this;
  replacement->awakened_ = true;
  transform_ = replacement.get();
  // The children point at the old Transform, which is freed when components_[0] is overwritten
  // below, so they are redirected first.
  for (const auto& child : children_) child->transform_->parent_ = transform_;
  old->Invalidate();
  components_[0] = std::move(replacement);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  GameObject* p = parent();
  bool parentActive = p ? p->activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  UpdateActiveInHierarchy(parentActive);
  // Under an inactive parent, SetActive(true) changes only activeSelf_: the combined flag stays
  // false and nobody is notified. The object wakes later, when the parent's activation recomputes
  // the subtree.
  if (was == activeInHierarchy_) return;
  if (activeInHierarchy_) Engine::Get().WakeTree(this);
  else Engine::Get().DisableTree(this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (const auto& child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

// A plain name is searched at every depth, a path only from the roots. "/a" therefore finds just a
// root named "a", while "a" also finds a nested one. Inactive objects are passed over.
GameObject* GameObject::Find(std::string_view name) {
  for (const auto& scene : Engine::Get().scenes().scenes()) {
    if (!scene->isLoaded() || scene->dormant()) continue;
    if (name.find('/') != std::string_view::npos) {
      std::string_view path = name.front() == '/' ? name.substr(1) : name;
      if (GameObject* found = FindPath(scene->roots_, path, true)) return found;
      continue;
    }
    for (const auto& root : scene->roots_)
      if (GameObject* found = FindByName(root.get(), name)) return found;
  }
  return nullptr;
}

// Paths start at the direct children, and unlike Find this also returns inactive objects and
// strips no leading slash.
GameObject* GameObject::FindChild(std::string_view path) const {
  if (path.empty()) return nullptr;
  return FindPath(children_, path, false);
}

std::string GameObject::ContentPlace() const {
  const std::string* file = nullptr;
  // The walk goes on to the root and overwrites the result, so the outermost ancestor with a
  // contentFile wins over nested ones.
  for (const GameObject* g = this; g; g = g->parent())
    if (g->contentFile) file = g->contentFile.get();
  return file ? *file + ": " + GetPath() : GetPath();
}

std::string GameObject::GetPath() const {
  std::string path = name;
  for (const GameObject* p = parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

void GameObject::OnDestroyRequested(float delay) { Engine::Get().QueueDestroy(this, delay); }

void GameObject::OnDestroyImmediateRequested() { DestroyTree(); }

// Hands ownership to the caller. The parent's children_ must contain this object; scene_ and the
// active flags keep their old values.
std::unique_ptr<GameObject> GameObject::Detach() {
  if (Transform* p = transform_->parent_) {
    auto& siblings = p->gameObject()->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    transform_->parent_ = nullptr;
    return owned;
  }
  return scene_ ? scene_->TakeRoot(this) : nullptr;
}

void GameObject::DestroyTree() {
  if (destroying_) return;
  std::vector<GameObject*> tree;
  CollectTree(this, tree);
  // Marked before any callback, so a nested destroy of a node in this tree returns at once and
  // WakeTree skips it.
  for (GameObject* n : tree) n->destroying_ = true;
  // Through handles: a callback may destroy an ancestor at once, and this whole tree with it.
  const std::vector<Ref<GameObject>> nodes(tree.begin(), tree.end());
  Engine& engine = Engine::Get();
  // Balance OnEnable first, then tell everyone it goes, then cut every handle; only then free.
  for (const auto& node : nodes)
    if (GameObject* n = node.get())
      for (auto& ref : SnapshotComponents(n))
        if (Component* c = ref.get(); c && c->enabledNotified_) {
          c->enabledNotified_ = false;
          c->OnDisable();
        }
  for (const auto& node : nodes)
    if (GameObject* n = node.get())
      for (auto& ref : SnapshotComponents(n))
        if (Component* c = ref.get(); c && c->awakened_ && !c->destroying_) {
          c->destroying_ = true;
          c->OnDestroy();
        }
  if (!nodes.front()) return;  // already freed by the ancestor's destroy
  for (const auto& node : nodes) {
    GameObject* n = node.get();
    if (!n) continue;
    for (const auto& c : n->components_) {
      engine.routines().StopAll(c.get());
      // Empties the slot in the awake list, so a frame pass in progress skips the component
      // instead of reaching freed memory.
      engine.Unregister(c.get());
      c->Invalidate();
    }
    n->Invalidate();
  }
  std::unique_ptr<GameObject> owned = Detach();
  // Frees this object and its subtree, so no member may be touched afterwards.
  owned.reset();
}

void GameObject::DestroyComponent(Component* c) {
  if (c->destroying_) return;
  c->destroying_ = true;
  Ref<Component> ref(c);
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
  if (ref && c->awakened_) c->OnDestroy();
  if (!ref) return;  // a callback destroyed its object, and the component with it
  Engine& engine = Engine::Get();
  engine.routines().StopAll(c);
  engine.Unregister(c);
  c->Invalidate();
  // Looked up only after the callbacks, which may have shifted positions in components_.
  auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
  if (it != components_.end()) components_.erase(it);
}

// Records each component with its previous scene instead of calling out, so no callback can alter
// the tree during the recursion.
void GameObject::SetSceneRecursive(Scene* scene, std::vector<std::pair<Ref<Component>, Scene*>>& moved) {
  Scene* previous = scene_;
  scene_ = scene;
  if (previous != scene)
    for (const auto& c : components_) moved.emplace_back(c.get(), previous);
  for (const auto& child : children_) child->SetSceneRecursive(scene, moved);
}

}  // namespace engine
