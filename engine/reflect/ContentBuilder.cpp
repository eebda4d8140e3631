/*
 * Builds GameObjects from parsed JSON in two passes. The first walks the object tree, creates
 * objects and components, and queues an action for each created component and each overrides
 * block. RunActions then sets fields and applies overrides, once the whole tree exists, so a
 * reference may name an object written later in the file. Each file taking part has a Scope with
 * its error count and its roots, through which a Context reports errors and resolves references.
 * The queue holds pointers into the JSON and the scopes, so both must stay in place until the
 * second pass ends.
 */
#include "engine/reflect/ContentBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentLoader.h"

namespace engine {

using nlohmann::json;

namespace {

// Deeper trees than this are taken for a broken or hostile file, not a design.
constexpr int kMaxDepth = 200;
// A level spans about 18 x 10 units: far beyond these a value is a typing slip, and Box2D and
// the mesh builders are not asked to work with it.
constexpr double kMaxPosition = 1e5;
// The messages in ApplyObjectMembers spell these bounds out by hand, so a new limit here needs the
// same change there.
constexpr double kMaxAngle = 1e6;
constexpr double kMaxScale = 1e3;

// ("", "Ball") gives "Ball" and ("Ball", "Skin") gives "Ball/Skin"; the empty case keeps a leading
// slash out of paths.
std::string JoinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// ("components", 2) gives "components[2]", counting from zero as the JSON array does.
std::string Index(const char* member, std::size_t i) { return std::string(member) + "[" + std::to_string(i) + "]"; }

/// The object at `path` below `root` ("" or "." is the root itself). A path may also start with
/// the root's name, the way messages print it.
GameObject* FindBelow(GameObject* root, std::string_view path, const std::string& rootName) {
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  // Real children are tried first, so a child that shares the root's name wins over the root
  // itself.
  if (GameObject* found = root->FindChild(path)) return found;
  // Both the name noted when the file was built and the present one count, because a prefab use or
  // an override may rename the root.
  for (const std::string_view name : {std::string_view(rootName), std::string_view(root->name)}) {
    if (name.empty() || path.substr(0, name.size()) != name) continue;
    if (path.size() == name.size()) return root;
    // The slash test keeps "Starfish" from matching a root called "Star". The index is in range:
    // the prefix matched and equal lengths have already returned.
    if (path[name.size()] == '/')
      if (GameObject* found = root->FindChild(path.substr(name.size() + 1))) return found;
  }
  return nullptr;
}

/// What `go` offers to a reference of `refType`, optionally narrowed to component `typeName`.
Object* PickTarget(GameObject* go, const ValueType& refType, std::string_view typeName, std::string& error) {
  // A null result always comes with `error` set. A type name restricts the search to that type;
  // without one the object itself is offered first, then its components in order.
  if (!typeName.empty()) {
    if (typeName == "GameObject") {
      if (refType.refAccepts(go)) return go;
      error = "a GameObject is not a " + refType.name;
      return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      error = "unknown component type \"" + std::string(typeName) + "\"";
      return nullptr;
    }
    for (const auto& c : go->components())
      if (type->Accepts(c.get())) {
        // The first component of the named type decides: if the reference refuses it, later ones
        // are not tried.
        if (refType.refAccepts(c.get())) return c.get();
        error = std::string(typeName) + " is not a " + refType.name;
        return nullptr;
      }
    error = "object \"" + go->name + "\" has no " + std::string(typeName);
    return nullptr;
  }
  if (refType.refAccepts(go)) return go;
  for (const auto& c : go->components())
    if (refType.refAccepts(c.get())) return c.get();
  error = "object \"" + go->name + "\" has no component for " + refType.name;
  return nullptr;
}

// When Transform is not registered there is no type chain to follow, so only the exact C++ type
// counts.
bool IsTransformType(const TypeInfo& type) {
  const TypeInfo* transform = TypeRegistry::Get().Find<Transform>();
  return transform ? type.IsA(*transform) : type.type() == typeid(Transform);
}

}  // namespace

/// Errors and references as one file sees them.
class ContentBuilder::Context final : public ReadContext {
 public:
  Context(Scope& scope, std::string path, std::string prefix = {})
      : scope_(scope), path_(std::move(path)), prefix_(std::move(prefix)) {}

  // A line reads file, object path, then prefix and field, as in "prefabs/Star.json: Star/Glow:
  // SpriteRenderer.color: ...". Counting goes on past the limit so that ReportHiddenErrors can
  // give the total.
  void Error(const std::string& field, const std::string& message) override {
    if (++scope_.errors > kErrorsShown) return;  // a file of a million faults is not a million lines
    Log::Error(scope_.file + ": " + (path_.empty() ? "(file)" : path_) + ": " + prefix_ + field + ": " + message);
  }

  bool ResolveRef(const ValueType& refType, std::string_view path, Object*& target, std::string& error) override {
    // The first ".json" ends the file name: in "prefabs/Star.json#Glow" it is found at 12, so the
    // file is the first 17 characters. Text without it is looked up among the objects of this
    // scope.
    if (const std::size_t json = path.find(".json"); json != std::string_view::npos)
      return ResolveInFile(refType, path, json + 5, target, error);
    const auto [objectPath, typeName] = Split(path);
    GameObject* go = Find(objectPath);
    if (!go) {
      error = "no object \"" + std::string(objectPath) + "\" in " + scope_.file;
      return false;
    }
    target = PickTarget(go, refType, typeName, error);
    return target != nullptr;
  }

  GameObject* Find(std::string_view path) const {
    // A prefab has one root, which its paths may leave out. A scene has several, so there the
    // first segment must name one.
    if (!scope_.scene) return FindBelow(scope_.root, path, scope_.rootName);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The first root with the name settles the search, even when the rest of the path finds
    // nothing below it.
    for (GameObject* root : scope_.roots)
      if (root && root->name == first)
        return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    return nullptr;
  }

  /// "Ball/Skin:MeshRenderer" -> ("Ball/Skin", "MeshRenderer").
  static std::pair<std::string_view, std::string_view> Split(std::string_view path) {
    // Splits at the last colon, so earlier ones stay in the object path. Both views point into
    // `path` and are valid only as long as its text.
    const std::size_t colon = path.rfind(':');
    if (colon == std::string_view::npos) return {path, {}};
    return {path.substr(0, colon), path.substr(colon + 1)};
  }

 private:
  // "prefabs/Star.json" is a template's root, "prefabs/Star.json:Star" a component of it,
  // "prefabs/Star.json#Glow:SpriteRenderer" one inside it.
  bool ResolveInFile(const ValueType& refType, std::string_view path, std::size_t fileEnd, Object*& target,
                     std::string& error) {
    const std::string file(path.substr(0, fileEnd));
    std::string_view inside = path.substr(fileEnd);
    if (!inside.empty() && inside.front() != '#' && inside.front() != ':') {
      error = "\"" + std::string(path) + "\": write a path inside a prefab file as file.json#Object/Path:Type";
      return false;
    }
    // Only '#' is removed. A leading ':' stays for Split, so ":Star" becomes an empty object path
    // and type "Star", and FindBelow takes the empty path as the root.
    if (!inside.empty() && inside.front() == '#') inside.remove_prefix(1);
    GameObject* root = ContentLoader::LoadPrefab(file);
    if (!root) {
      error = "cannot load the prefab \"" + file + "\" (see the error before)";
      return false;
    }
    const auto [objectPath, typeName] = Split(inside);
    GameObject* go = FindBelow(root, objectPath, root->name);
    if (!go) {
      error = "no object \"" + std::string(objectPath) + "\" in " + file;
      return false;
    }
    target = PickTarget(go, refType, typeName, error);
    return target != nullptr;
  }

  Scope& scope_;
  std::string path_;
  // Goes straight before the field name in messages, so it brings its own trailing dot.
  std::string prefix_;
};

// Contexts, callers in the middle of a nested build and queued actions all hold on to the returned
// scope, so scopes_ must not move its elements when it grows.
ContentBuilder::Scope& ContentBuilder::NewScope(const std::string& file, bool scene) {
  Scope& s = scopes_.emplace_back();
  s.file = file;
  s.scene = scene;
  return s;
}

GameObject* ContentBuilder::BuildPrefab(const json& doc, const std::string& file, Transform* parent,
                                        Scene* rootScene) {
  rootScene_ = rootScene;
  Scope& scope = NewScope(file, false);
  // The batch covers both passes. A return added between here and EndBatch would leave it open.
  Engine::Get().BeginBatch();
  // Stored in normal form because BuildPrefabUse compares normalised paths to find cycles.
  building_.push_back(AssetDatabase::NormalPath(file));
  GameObject* root = BuildObject(doc, parent, scope, "", 0);
  building_.pop_back();
  // The root has to be in the scope before RunActions, since references in fields are resolved
  // from it.
  scope.root = root;
  if (root) scope.rootName = root->name;
  RunActions();
  Engine::Get().EndBatch();
  ReportHiddenErrors();
  return root;
}

std::vector<GameObject*> ContentBuilder::BuildScene(const json& doc, const std::string& file) {
  Scope& scope = NewScope(file, true);
  std::vector<GameObject*> roots;
  Context ctx(scope, "");
  auto it = doc.find("roots");
  // In nlohmann::json, find on a value that is not an object gives end(), so a document that is a
  // bare array or number is also reported here, as "nothing". The return comes before the batch
  // opens.
  if (it == doc.end() || !it->is_array()) {
    ctx.Error("roots", "expected an array of objects, got " + (it == doc.end() ? "nothing" : ValueCodec::Describe(*it)));
    return roots;
  }
  Engine::Get().BeginBatch();
  building_.push_back(AssetDatabase::NormalPath(file));
  // A root that cannot be built is reported and left out, and the others still follow. scope.roots
  // is complete before any field looks up a reference.
  for (std::size_t i = 0; i < it->size(); ++i)
    if (GameObject* root = BuildObject((*it)[i], nullptr, scope, "", 0)) {
      roots.push_back(root);
      scope.roots.push_back(root);
    }
  building_.pop_back();
  RunActions();
  Engine::Get().EndBatch();
  ReportHiddenErrors();
  return roots;
}

// Runs after the second pass because fields and overrides add errors too. It covers the scopes of
// used prefabs as well; if kErrorsShown were 20, a file with 23 errors would get "3 more" and "23
// in all".
void ContentBuilder::ReportHiddenErrors() const {
  for (const Scope& s : scopes_)
    if (s.errors > kErrorsShown)
      Log::Error(s.file + ": " + std::to_string(s.errors - kErrorsShown) + " more content errors (" +
                 std::to_string(s.errors) + " in all; the first " + std::to_string(kErrorsShown) + " are above)");
}

// Without a rootScene_, or with a parent, the object stays where GameObject::Create put it.
GameObject* ContentBuilder::CreateObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  // Template roots go to their dormant scene before any component exists, so nothing sees a move.
  if (!parent && rootScene_ && go->scene() != rootScene_) Engine::Get().scenes().MoveGameObjectToScene(go, rootScene_);
  return go;
}

// Returns null after reporting when the object cannot be built; callers skip it and carry on.
// Roots start at depth 0 with an empty parent path.
GameObject* ContentBuilder::BuildObject(const json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                                        int depth) {
  Context ctx(scope, parentPath);
  if (!j.is_object()) {
    ctx.Error("object", "expected an object, got " + ValueCodec::Describe(j));
    return nullptr;
  }
  // Depth 200 is still built and 201 is refused. Prefab uses pass depth + 1 into the file they
  // build, so a long chain of prefabs meets the limit too.
  if (depth > kMaxDepth) {
    ctx.Error("children", "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  if (j.contains("prefab")) return BuildPrefabUse(j, parent, scope, parentPath, depth);
  // A name of the wrong type is reported, but the object is still built under this default.
  std::string name = "GameObject";
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) name = it->get<std::string>();
    else ctx.Error("name", "expected a string, got " + ValueCodec::Describe(*it));
  }
  GameObject* go = CreateObject(name, parent);
  if (!parent) {
    // One string serves all parentless objects of the file. A scene root made from a prefab gets
    // the prefab's file, because it is created in that prefab's scope.
    if (!scope.shared) scope.shared = std::make_shared<const std::string>(scope.file);
    go->contentFile = scope.shared;
  }
  const std::string path = JoinPath(parentPath, name);
  Context here(scope, path);
  // Applied at once and not queued: these members refer to no other object, so they need not wait
  // for the rest of the tree.
  ApplyObjectMembers(go, j, here, false, false);
  BuildContents(go, j, scope, path, depth);
  return go;
}

// Builds the prefab's document afresh in place, then lays the use's own members, components and
// children over it. Overrides are queued last, after the actions of the prefab, so their values
// win.
GameObject* ContentBuilder::BuildPrefabUse(const json& j, Transform* parent, Scope& scope,
                                           const std::string& parentPath, int depth) {
  const json& p = j["prefab"];
  std::string shownName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
  Context ctx(scope, JoinPath(parentPath, shownName.empty() ? "(prefab)" : shownName));
  if (!p.is_string()) {
    ctx.Error("prefab", "expected a content path, got " + ValueCodec::Describe(p));
    return nullptr;
  }
  const std::string file = AssetDatabase::NormalPath(p.get<std::string>());
  // building_ is the chain from the outermost file to the current one. If A uses B and B uses A,
  // it holds A, B when A comes up again, and the message says "through B". Using one prefab twice
  // side by side is fine, since each is popped when done.
  for (const std::string& f : building_)
    if (f == file) {
      ctx.Error("prefab", "\"" + file + "\" uses itself (through " + building_.back() + "); not built");
      return nullptr;
    }
  std::string error;
  // Queued actions point into this document. The database keeps it in an unordered_map, whose
  // elements stay put while others are added, but clearing the cache before RunActions would leave
  // those pointers dangling.
  const json* doc = AssetDatabase::Get().ReadJson(file, error);
  if (!doc) {
    ctx.Error("prefab", "cannot read \"" + file + "\": " + error);
    return nullptr;
  }
  // A "roots" member marks a scene, which has no single object to put here.
  if (!doc->is_object() || doc->contains("roots")) {
    ctx.Error("prefab", "\"" + file + "\" is not a prefab (an object with name, components, children)");
    return nullptr;
  }
  // With a scope of its own, the prefab's errors name its file and its references search only its
  // own objects.
  Scope& inner = NewScope(file, false);
  building_.push_back(file);
  GameObject* root = BuildObject(*doc, parent, inner, "", depth + 1);
  building_.pop_back();
  if (!root) return nullptr;
  // Noted before the use's members can rename the root. If "Star" is used under the name "Star2",
  // a reference to "Star/Glow" inside the prefab file still resolves.
  inner.root = root;
  if (inner.rootName.empty()) inner.rootName = root->name;
  const std::string path = JoinPath(parentPath, shownName.empty() ? root->name : shownName);
  Context here(scope, path);
  ApplyObjectMembers(root, j, here, true, false);
  // These come from the using file, so they get the outer scope: their references search that
  // file's objects and their errors name it.
  BuildContents(root, j, scope, path, depth);
  // The action carries both scopes, the outer one for messages and the inner one for finding
  // objects. Its null type is what tells RunActions that it holds overrides.
  if (auto it = j.find("overrides"); it != j.end())
    actions_.push_back(Action{&scope, &inner, Ref<Component>(), nullptr, &*it, path});
  return root;
}

// Serves plain objects, prefab uses (`prefabUse`) and override entries (`overriding`); the flags
// decide which members are allowed. A bad value is reported and that member keeps its old setting,
// while the others still apply.
void ContentBuilder::ApplyObjectMembers(GameObject* go, const json& j, Context& ctx, bool prefabUse, bool overriding) {
  Transform* t = go->transform();
  for (const auto& item : j.items()) {
    // Named, not bound: lambdas below capture them (clang 14, which builds the fuzzers, cannot
    // capture structured bindings).
    const std::string& key = item.key();
    const json& value = item.value();
    auto expect = [&](const char* what) { ctx.Error(key, std::string("expected ") + what + ", got " + ValueCodec::Describe(value)); };
    if (key == "name") {
      if (!value.is_string()) {
        if (overriding || prefabUse) expect("a string");  // a plain object reported it already
      } else {
        go->name = value.get<std::string>();
      }
    } else if (key == "layer") {
      // Only JSON integers pass: 5 is a layer, 5.0 is not.
      if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 31) go->layer = value.get<int>();
      else expect("a layer 0..31");
    } else if (key == "tag") {
      if (value.is_string()) go->tag = value.get<std::string>();
      else expect("a string");
    } else if (key == "active") {
      if (value.is_boolean()) go->SetActive(value.get<bool>());
      else expect("true or false");
    } else if (key == "position" || key == "rotation" || key == "scale") {
      Vector3 v = key == "position" ? t->localPosition() : key == "rotation" ? t->localEulerAngles() : t->localScale();
      const double bound = key == "position" ? kMaxPosition : key == "rotation" ? kMaxAngle : kMaxScale;
      // Bounds are inclusive and tested as double, before the value is narrowed to float: a scale
      // of -1000 passes and 1000.5 does not.
      auto fits = [bound](const json& n) { return n.is_number() && std::fabs(n.get<double>()) <= bound; };
      if (key == "rotation" && value.is_number()) {
        if (!fits(value)) {
          expect("an angle in -1e+06..1e+06 degrees");
          continue;
        }
        v = Vector3(0, 0, value.get<float>());  // a lone number is the z angle, all 2D needs
      } else {
        const bool ok = value.is_array() && (value.size() == 2 || value.size() == 3) &&
                        std::all_of(value.begin(), value.end(), fits);
        if (!ok) {
          expect(key == "position" ? "[x, y, z] in -1e+05..1e+05" : key == "rotation" ? "[x, y, z] in -1e+06..1e+06"
                                                                                      : "[x, y, z] in -1000..1000");
          continue;
        }
        // Two numbers set z to 0 instead of keeping it: position [2, 3] gives (2, 3, 0), even when
        // an override meets an object at z 5.
        v = Vector3(value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.0f);
      }
      if (key == "position") t->SetLocalPosition(v);
      else if (key == "rotation") t->SetLocalEulerAngles(v);
      else t->SetLocalScale(v);
    } else if (!overriding && (key == "components" || key == "children")) {
      // built by BuildContents
    } else if (prefabUse && (key == "prefab" || key == "overrides")) {
      // read by BuildPrefabUse
    } else if (key == "overrides") {
      ctx.Error(key, "overrides belong to an object made from a prefab (\"prefab\": path)");
    } else {
      ctx.Error(key, "unknown member of an object");
    }
  }
}

// For a prefab use this runs twice on the same root, first with the prefab's own lists and then
// with those of the use, which adds to them. An object's components are queued before those of its
// children, so their fields are set first.
void ContentBuilder::BuildContents(GameObject* go, const json& j, Scope& scope, const std::string& path, int depth) {
  Context ctx(scope, path);
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) ctx.Error("components", "expected an array, got " + ValueCodec::Describe(*it));
    else
      for (std::size_t i = 0; i < it->size(); ++i) BuildComponent(go, (*it)[i], i, scope, path);
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) ctx.Error("children", "expected an array, got " + ValueCodec::Describe(*it));
    else
      for (const json& child : *it) BuildObject(child, go->transform(), scope, path, depth + 1);
  }
}

void ContentBuilder::BuildComponent(GameObject* go, const json& entry, std::size_t index, Scope& scope,
                                    const std::string& path) {
  Context ctx(scope, path);
  // The index is the position in the JSON array, counting faulty entries, so a message points at
  // the entry as written.
  const std::string where = Index("components", index);
  if (!entry.is_object()) {
    ctx.Error(where, "expected a component {\"type\": name, fields...}, got " + ValueCodec::Describe(entry));
    return;
  }
  // "component" names the type when the component has a field called "type" of its own.
  const char* typeKey = entry.contains("component") ? "component" : "type";
  auto it = entry.find(typeKey);
  if (it == entry.end() || !it->is_string()) {
    ctx.Error(where + "." + typeKey, "expected a component type name, got " +
                                         (it == entry.end() ? std::string("nothing") : ValueCodec::Describe(*it)));
    return;
  }
  const std::string& typeName = it->get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type || !type->isComponent()) {
    ctx.Error(where + "." + typeKey, "unknown component type \"" + typeName + "\"");
    return;
  }
  Component* c = nullptr;
  // An object already has a transform, so an entry whose type accepts it sets that one up instead
  // of adding another. Only a transform type that the present one does not satisfy is created.
  if (IsTransformType(*type)) {
    if (type->Accepts(go->transform())) c = go->transform();
    else if (type->canCreate()) c = go->AddComponentOwned(type->Create());
  } else if (type->canCreate()) {
    c = go->AddComponentOwned(type->Create());
  }
  if (!c) {
    ctx.Error(where + "." + typeKey, typeName + " cannot be created (an abstract type)");
    return;
  }
  // The component is held by Ref because a field set earlier in the queue may destroy it before
  // its turn.
  actions_.push_back(Action{&scope, nullptr, Ref<Component>(c), type, &entry, path});
}

// Queue order decides which value wins. If A uses B and B uses C, the queue holds C's fields, then
// B's overrides of C, then A's overrides of B, so the outermost file has the last word.
void ContentBuilder::RunActions() {
  // Fields may load other prefabs (references to template files), which build with their own
  // builder; this list is only ours.
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const Action a = actions_[i];
    if (a.type) ApplyFields(a);
    else ApplyOverrides(a);
  }
  actions_.clear();
}

void ContentBuilder::ApplyFields(const Action& a) {
  Component* c = a.component.get();
  if (!c) return;  // destroyed by a field set before it
  Context ctx(*a.scope, a.path, a.type->name() + ".");
  ApplyComponentFields(c, *a.type, *a.json, ctx, true);
}

// Fields are set in the type's order, not the JSON's; a second pass then handles "enabled" and
// reports unknown keys. `typeKeyConsumed` is true for a component entry, whose type key is not a
// field, and false for an override.
void ContentBuilder::ApplyComponentFields(Component* c, const TypeInfo& type, const json& entry, Context& ctx,
                                          bool typeKeyConsumed) {
  // In {"type": "Light"} the key names the component. In {"component": "Light", "type": "Spot"},
  // or in an override, "type" is an ordinary field and is read as one.
  const bool typeIsName = typeKeyConsumed && !entry.contains("component");
  for (const FieldInfo* f : type.fields()) {
    if (typeIsName && f->name() == "type") continue;
    auto it = entry.find(f->name());
    if (it != entry.end()) ValueCodec::ReadField(*f, c, *it, ctx, f->name());
  }
  for (const auto& [key, value] : entry.items()) {
    if (typeKeyConsumed && (key == "component" || (key == "type" && typeIsName))) continue;
    if (key == "enabled") {
      // Set after all the fields, so a component being switched on or off already has its values.
      if (value.is_boolean()) c->SetEnabled(value.get<bool>());
      else ctx.Error(key, "expected true or false, got " + ValueCodec::Describe(value));
      continue;
    }
    if (!type.FindField(key)) ctx.Error(key, "unknown field of " + type.name());
  }
}

void ContentBuilder::ApplyOverrides(const Action& a) {
  Context ctx(*a.scope, a.path);
  if (!a.json->is_object()) {
    ctx.Error("overrides", "expected an object of \"path\" or \"path/Component\": values, got " +
                               ValueCodec::Describe(*a.json));
    return;
  }
  // Serves only to find objects inside the prefab. Errors go through `ctx`, as the faulty text
  // stands in the using file.
  Context inner(*a.inner, "");
  for (const auto& [key, value] : a.json->items()) {
    const std::string field = "overrides[\"" + key + "\"]";
    // "Glow:SpriteRenderer" or "Glow/SpriteRenderer" name a component; "Glow" an object.
    std::string_view objectPath = key, typeName;
    // A colon settles the split by itself. Without one, the key may be an object path or end in a
    // component type, and the prefab's contents decide.
    if (const std::size_t colon = key.rfind(':'); colon != std::string::npos) {
      objectPath = std::string_view(key).substr(0, colon);
      typeName = std::string_view(key).substr(colon + 1);
    } else {
      const std::size_t slash = key.rfind('/');
      const std::string_view last = slash == std::string::npos ? std::string_view(key) : std::string_view(key).substr(slash + 1);
      const std::string_view before = slash == std::string::npos ? std::string_view() : std::string_view(key).substr(0, slash);
      // The last segment counts as a component only if the type is known and the object before it
      // has one. "Glow/SpriteRenderer" splits into "Glow" and the type, and a bare
      // "SpriteRenderer" means the root's component; otherwise the whole key stays an object path.
      if (const TypeInfo* t = TypeRegistry::Get().Find(last); t && t->isComponent())
        if (GameObject* go = inner.Find(before))
          for (const auto& c : go->components())
            if (t->Accepts(c.get())) {
              objectPath = before;
              typeName = last;
              break;
            }
    }
    GameObject* go = inner.Find(objectPath);
    if (!go) {
      ctx.Error(field, "no object \"" + std::string(objectPath) + "\" in the prefab " + a.inner->file);
      continue;
    }
    if (!value.is_object()) {
      ctx.Error(field, "expected an object of fields, got " + ValueCodec::Describe(value));
      continue;
    }
    // An override of the prefab's root is reported under the path of the use itself, with nothing
    // added.
    const std::string path =
        objectPath.empty() || objectPath == "." ? a.path : JoinPath(a.path, std::string(objectPath));
    // With no component named, the values are the object's own members. "components" and
    // "children" are refused as unknown here, so an override changes objects but adds none.
    if (typeName.empty()) {
      Context here(*a.scope, path, field + ".");
      ApplyObjectMembers(go, value, here, false, true);
      continue;
    }
    // An unknown type and a missing component end in the same message below. With several
    // components of the type, the first one gets the values.
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    Component* target = nullptr;
    if (type)
      for (const auto& c : go->components())
        if (type->Accepts(c.get())) {
          target = c.get();
          break;
        }
    if (!target) {
      ctx.Error(field, "object \"" + std::string(objectPath) + "\" has no " + std::string(typeName));
      continue;
    }
    Context here(*a.scope, path, field + ".");
    ApplyComponentFields(target, *type, value, here, false);
  }
}

}  // namespace engine
