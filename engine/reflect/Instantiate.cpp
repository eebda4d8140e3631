/*
 * Clones object trees for the public Instantiate functions, which differ in placement and in
 * whether they return the copied root or a component on it. They all go through CloneTree, which
 * opens a batch, lets a TreeCloner create the copies and then fill their fields, places the root
 * and closes the batch. The cloner's map from originals to copies links its two passes: the first
 * fills it, the second reads it to redirect references.
 */
#include "engine/reflect/Instantiate.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

namespace {

/// Copies a tree in two passes: every object and component first (so the map of originals to
/// copies is complete), then every field, remapping references through that map.
class TreeCloner {
 public:
  // Good for one call: map_ and pairs_ are not cleared, so a second clone needs a fresh
  // TreeCloner.
  GameObject* Clone(const GameObject* original, Transform* parent) {
    GameObject* root = CreateTree(original, parent);
    for (const Pair& p : pairs_) CopyComponent(p);
    return root;
  }

  Object* CopyOf(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  // Work for the second pass, in creation order. `type` can be null only for slot 0, since
  // CreateObject leaves out other components it cannot create.
  struct Pair {
    const Component* from;
    Component* to;
    const TypeInfo* type;  // null for a Transform without a registered type
  };

  GameObject* CreateTree(const GameObject* original, Transform* parent) {
    // The tree as it is now, parents before children: the copy may be going under one of these
    // very objects and must not copy itself.
    struct Node {
      const GameObject* src;
      int parent;
    };
    // Breadth first, with parents kept as indexes because push_back may move the nodes. For A with
    // children B and C, and D under B, the list is A(-1), B(0), C(0), D(1); a parent's index is
    // smaller than its child's, so made[parent] is filled before it is needed.
    std::vector<Node> nodes{{original, -1}};
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (const auto& child : nodes[i].src->children()) nodes.push_back({child.get(), static_cast<int>(i)});
    std::vector<GameObject*> made(nodes.size());
    map_.reserve(nodes.size() * 3);
    for (std::size_t i = 0; i < nodes.size(); ++i)
      made[i] = CreateObject(nodes[i].src, nodes[i].parent < 0 ? parent : made[nodes[i].parent]->transform());
    // Deactivate last, so every object is made under an active parent as in the original.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (!nodes[i].src->activeSelf()) made[i]->SetActive(false);
    return made[0];
  }

  GameObject* CreateObject(const GameObject* src, Transform* parent) {
    GameObject* dst = GameObject::Create(src->name, parent);
    dst->layer = src->layer;
    dst->tag = src->tag;
    dst->contentFile = src->contentFile;
    map_.emplace(src, dst);
    const TypeRegistry& registry = TypeRegistry::Get();
    const auto& comps = src->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
      const Component* c = comps[i].get();
      const TypeInfo* type = registry.TypeOf(*c);
      Component* copy = nullptr;
      if (i == 0) {
        // The Transform: a subtype (RectTransform) replaces the plain one the copy was made with.
        if (type && typeid(*c) != typeid(Transform) && type->canCreate()) copy = dst->AddComponentOwned(type->Create());
        else copy = dst->transform();
      } else if (type && type->canCreate()) {
        copy = dst->AddComponentOwned(type->Create());
      } else {
        // The key names the type, not the object, so copying many such objects does not repeat the
        // line for each.
        Log::ErrorOnce(std::string("Instantiate:") + c->TypeName() + typeid(*c).name(),
                       "Instantiate: " + src->GetPath() + ": " + (*c->TypeName() ? c->TypeName() : typeid(*c).name()) +
                           " is not a registered type; left out of the copy");
        continue;
      }
      map_.emplace(c, copy);
      pairs_.push_back({c, copy, type});
    }
    return dst;
  }

  void CopyComponent(const Pair& p) {
    // Placement is copied through the setters even when no type is registered. The loop below then
    // adds just the fields a subtype has beyond Transform's own.
    if (auto* from = dynamic_cast<const Transform*>(p.from)) {
      auto* to = static_cast<Transform*>(p.to);
      to->SetLocalPosition(from->localPosition());
      to->SetLocalEulerAngles(from->localEulerAngles());
      to->SetLocalScale(from->localScale());
      const TypeInfo* plain = TypeRegistry::Get().Find<Transform>();
      if (p.type)
        for (const FieldInfo* f : p.type->fields())
          if (f->owner() != plain) ValueCodec::CopyField(*f, p.from, p.to, map_);
      return;
    }
    for (const FieldInfo* f : p.type->fields()) ValueCodec::CopyField(*f, p.from, p.to, map_);
    if (!p.from->enabled()) p.to->SetEnabled(false);
  }

  CloneMap map_;
  std::vector<Pair> pairs_;
};

void Place(GameObject* root, const Vector3& position, float rotationZ) {
  Transform* t = root->transform();
  t->SetPosition(position);
  // Only the z angle is replaced; world x and y stay as copied. World angles (10, 0, 30) with
  // rotationZ 90 become (10, 0, 90).
  Vector3 euler = t->eulerAngles();
  euler.z = rotationZ;
  t->SetEulerAngles(euler);
}

GameObject* CloneTree(const GameObject* original, Transform* parent, const Vector3* position, float rotationZ,
                      const Component* component, Component** componentCopy) {
  if (!original) {
    Log::Error("Instantiate: the original is null");
    return nullptr;
  }
  // Begun after the null check, so the early return leaves no batch open. Placement and the
  // component lookup come before EndBatch, so the copy wakes already in its final place.
  Engine::Get().BeginBatch();
  TreeCloner cloner;
  GameObject* root = cloner.Clone(original, parent);
  if (position) Place(root, *position, rotationZ);
  if (componentCopy) *componentCopy = static_cast<Component*>(cloner.CopyOf(component));
  Engine::Get().EndBatch();
  return root;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  return CloneTree(original, parent, nullptr, 0, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, float rotationZ, Transform* parent) {
  return CloneTree(original, parent, &position, rotationZ, nullptr, nullptr);
}

Component* InstantiateComponent(const Component* original, Transform* parent) {
  Component* copy = nullptr;
  // A null original is passed on as a null object, so CloneTree logs it and `copy` stays null.
  CloneTree(original ? original->gameObject() : nullptr, parent, nullptr, 0, original, &copy);
  return copy;
}

Component* InstantiateComponent(const Component* original, const Vector3& position, float rotationZ,
                                Transform* parent) {
  Component* copy = nullptr;
  CloneTree(original ? original->gameObject() : nullptr, parent, &position, rotationZ, original, &copy);
  return copy;
}

}  // namespace engine
