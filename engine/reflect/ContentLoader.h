#pragma once
// ContentLoader: prefab and scene files (JSON under the content root) into objects.
//
// A prefab file is one object: {"name", "layer", "tag", "active", "position", "rotation",
// "scale", "components": [{"type": "CircleCollider2D", "radius": 0.3}, ...], "children": [...]};
// a child may be a prefab instance {"prefab": "prefabs/Star.json", "name": ..., "position": ...,
// "overrides": {"Star": {"type": "Big"}, "Glow/SpriteRenderer": {"color": "#ffffff80"}}}.
// A scene file is {"scene": "Main", "roots": [objects]}. content/README.md has the details.
//
// Everything is built inside one engine batch, so every field is set before any Awake. A content
// error is one log line naming the file, the object path and the field; the object is still
// built with that field at its default. A file that cannot be read or is not JSON builds nothing.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;
class Transform;

class ContentLoader {
 public:
  /// The template tree of a prefab file, in the dormant templates scene (its objects never
  /// wake; Instantiate copies them out). Built once per path until Engine::Reset.
  static GameObject* LoadPrefab(std::string_view path);
  /// A scene file built as a new scene, which becomes current; with intoCurrentScene its roots
  /// are added to the current scene instead. Null when the file cannot be read.
  static Scene* LoadScene(std::string_view path, bool intoCurrentScene = false);
  /// A prefab document already in memory, built live under `parent` (or in the current scene)
  /// and woken as a batch; `file` names it in messages. For tests and tools.
  static GameObject* BuildPrefab(const nlohmann::json& doc, std::string_view file, Transform* parent = nullptr);
  /// A prefab document in memory built as a template, as LoadPrefab builds a file's (dormant,
  /// copied out by Instantiate), known by `file` (a content-path-like name, for messages and
  /// the template's path) in place of any template of that name. Null (logged) when the
  /// document is no prefab. The caller destroys it when done with it.
  static GameObject* BuildTemplate(const nlohmann::json& doc, std::string_view file);

 private:
  static GameObject* BuildTemplateOf(const nlohmann::json& doc, const std::string& file);
};

}  // namespace engine
