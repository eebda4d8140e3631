#pragma once
// ContentBuilder: turns one content document (a prefab or a scene) into objects, for
// ContentLoader. It builds in two passes inside one engine batch: first every object and
// component of the file and of the prefabs it uses, then every field in file order (a nested
// prefab's own fields before the overrides of the file that uses it), so that references by path
// find objects anywhere in the file and every field is set before Awake.

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ValueCodec.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

class ContentBuilder {
 public:
  /// A prefab document: its root under `parent`, or a root of the current scene moved to
  /// `rootScene` when that is given (the templates scene). Null when nothing could be built.
  GameObject* BuildPrefab(const nlohmann::json& doc, const std::string& file, Transform* parent, Scene* rootScene);
  /// A scene document's roots, built into the current scene.
  std::vector<GameObject*> BuildScene(const nlohmann::json& doc, const std::string& file);

  /// One file's objects as its paths see them.
  struct Scope {
    std::string file;
    GameObject* root = nullptr;    // a prefab file's root
    std::string rootName;          // the root's name as its file writes it
    std::vector<GameObject*> roots;  // a scene file's roots
    bool scene = false;
    int errors = 0;  // reported for this file so far; past a few, only counted
    std::shared_ptr<const std::string> shared;  // the file's name, kept by the roots it builds
  };
  /// Errors a file shows one by one; the rest are one line with their count.
  static constexpr int kErrorsShown = 20;

 private:
  class Context;
  /// Second-pass work: a component's fields, or the overrides of a prefab instance.
  struct Action {
    Scope* scope;              // whose paths references resolve in, whose file errors name
    Scope* inner;              // overrides: the nested prefab instance they apply to
    Ref<Component> component;  // fields: the component
    const TypeInfo* type;      // fields: its type; null for overrides
    const nlohmann::json* json;
    std::string path;          // object path for messages
  };

  GameObject* BuildObject(const nlohmann::json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                          int depth);
  GameObject* BuildPrefabUse(const nlohmann::json& j, Transform* parent, Scope& scope, const std::string& parentPath,
                             int depth);
  GameObject* CreateObject(const std::string& name, Transform* parent);
  void ApplyObjectMembers(GameObject* go, const nlohmann::json& j, Context& ctx, bool prefabUse, bool overriding);
  void BuildContents(GameObject* go, const nlohmann::json& j, Scope& scope, const std::string& path, int depth);
  void BuildComponent(GameObject* go, const nlohmann::json& entry, std::size_t index, Scope& scope,
                      const std::string& path);
  void ApplyFields(const Action& a);
  void ApplyOverrides(const Action& a);
  void ApplyComponentFields(Component* c, const TypeInfo& type, const nlohmann::json& entry, Context& ctx,
                            bool typeKeyConsumed);
  void RunActions();
  void ReportHiddenErrors() const;
  Scope& NewScope(const std::string& file, bool scene);

  std::deque<Scope> scopes_;
  std::vector<Action> actions_;
  std::vector<std::string> building_;  // prefab files on the way down, to refuse cycles
  Scene* rootScene_ = nullptr;
};

}  // namespace engine
