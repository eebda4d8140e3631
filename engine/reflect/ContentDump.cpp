/*
 * Walks an object tree depth first and builds one JSON object per game object, with its
 * components' reflected fields and its children nested inside. Dump and DumpScene differ in the
 * DumpNames they set up, which is passed down through DumpObject and DumpComponent to
 * ValueCodec::WriteField and turns an object reference into a path string or null. The tree itself
 * is only read.
 */
#include "engine/reflect/ContentDump.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

using nlohmann::json;

namespace {

/// The path of `go` below `root` ("." for the root itself), or false when it is not below it.
bool PathBelow(const GameObject* root, const GameObject* go, std::string& path) {
  // Names are gathered from `go` upwards and joined in reverse, without the root's own name: for
  // root Star and an object Ring under Glow under Star, chain is {Ring, Glow} and path becomes
  // "Glow/Ring". On failure path is left untouched.
  std::vector<const GameObject*> chain;
  for (const GameObject* g = go; g; g = g->parent()) {
    if (g == root) {
      path.clear();
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name;
      }
      if (path.empty()) path.push_back('.');  // the root itself
      return true;
    }
    chain.push_back(g);
  }
  return false;
}

const GameObject* RootOf(const GameObject* go) {
  while (go->parent()) go = go->parent();
  return go;
}

class DumpNames final : public WriteContext {
 public:
  /// Paths below `root`, or from the roots of `scene` when root is null.
  DumpNames(const GameObject* root, const Scene* scene) : root_(root), scene_(scene) {}

  json NameRef(const Object* target) override {
    const auto* c = dynamic_cast<const Component*>(target);
    const GameObject* go = c ? c->gameObject() : dynamic_cast<const GameObject*>(target);
    if (!go) return nullptr;
    std::string path;
    if (!Locate(go, path)) return nullptr;
    // A Transform subtype is written as plain Transform, with no registry lookup; other components
    // need a registered type. A SpriteRenderer on Glow gives "Glow:SpriteRenderer", the object
    // itself just "Glow".
    if (c && !dynamic_cast<const Transform*>(c)) {
      const TypeInfo* type = TypeRegistry::Get().TypeOf(*c);
      if (!type) return nullptr;
      path += ":" + type->name();
    } else if (c) {
      path += ":Transform";
    }
    return path;
  }

 private:
  bool Locate(const GameObject* go, std::string& path) const {
    if (root_ && PathBelow(root_, go, path)) return true;
    if (!root_ && scene_ && go->scene() == scene_) {
      path = go->GetPath();
      return true;
    }
    // Outside the dumped tree or scene, only an object whose topmost parent is a known template
    // gets a name: the template's root gives "prefabs/Star.json", its child Glow
    // "prefabs/Star.json#Glow". PathBelow cannot fail here, since top was found by walking up from
    // go.
    const GameObject* top = RootOf(go);
    const std::string file = AssetDatabase::Get().TemplatePathOf(top);
    if (file.empty()) return false;
    std::string inside;
    PathBelow(top, go, inside);
    path = inside == "." ? file : file + "#" + inside;
    return true;
  }

  const GameObject* root_;
  const Scene* scene_;
};

json DumpComponent(const Component* c, const TypeInfo& type, WriteContext& names, bool transform) {
  json entry = json::object();
  // A field called "type" would overwrite the type's name in the loop below, so the name then goes
  // under "component".
  const bool typeField = type.FindField("type") != nullptr;
  entry[typeField ? "component" : "type"] = type.name();
  if (!c->enabled()) entry["enabled"] = false;
  const TypeInfo* plain = TypeRegistry::Get().Find<Transform>();
  for (const FieldInfo* f : type.fields()) {
    if (transform && f->owner() == plain) continue;  // position, rotation, scale are the object's
    entry[f->name()] = ValueCodec::WriteField(*f, c, names);
  }
  return entry;
}

json DumpObject(const GameObject* go, WriteContext& names) {
  json o = json::object();
  const Transform* t = go->transform();
  auto vec = [](const Vector3& v) { return json::array({v.x, v.y, v.z}); };
  o["name"] = go->name;
  o["layer"] = go->layer;
  if (!go->tag.empty()) o["tag"] = go->tag;
  o["active"] = go->activeSelf();
  o["position"] = vec(t->localPosition());
  o["rotation"] = vec(t->localEulerAngles());
  o["scale"] = vec(t->localScale());
  json comps = json::array();
  const TypeRegistry& registry = TypeRegistry::Get();
  for (std::size_t i = 0; i < go->components().size(); ++i) {
    const Component* c = go->components()[i].get();
    const TypeInfo* type = registry.TypeOf(*c);
    // Slot 0 holds the Transform. A plain one is left to position, rotation and scale above; a
    // registered subtype gets an entry for its extra fields.
    if (i == 0) {
      if (type && typeid(*c) != typeid(Transform)) comps.push_back(DumpComponent(c, *type, names, true));
      continue;
    }
    if (type) comps.push_back(DumpComponent(c, *type, names, false));
  }
  if (!comps.empty()) o["components"] = std::move(comps);
  json children = json::array();
  for (const auto& child : go->children()) children.push_back(DumpObject(child.get(), names));
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

}  // namespace

json Dump(const GameObject* root) {
  if (!root) return nullptr;
  // Paths start at this root, so a reference into another tree becomes null unless that tree is a
  // template.
  DumpNames names(root, nullptr);
  return DumpObject(root, names);
}

json DumpScene(const Scene* scene) {
  if (!scene) return nullptr;
  DumpNames names(nullptr, scene);
  json roots = json::array();
  for (const GameObject* root : scene->GetRootGameObjects()) roots.push_back(DumpObject(root, names));
  return json{{"scene", scene->name}, {"roots", std::move(roots)}};
}

}  // namespace engine
