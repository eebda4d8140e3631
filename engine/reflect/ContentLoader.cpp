/*
 * Reads prefab and scene documents through AssetDatabase, checks their outer shape and hands them
 * to a fresh ContentBuilder. LoadPrefab and BuildTemplate meet in BuildTemplateOf, which builds
 * into the templates scene and records the result; LoadScene and BuildPrefab build into the
 * current scene or under a parent instead.
 */
#include "engine/reflect/ContentLoader.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/reflect/ContentBuilder.h"

namespace engine {

using nlohmann::json;

GameObject* ContentLoader::LoadPrefab(std::string_view path) {
  AssetDatabase& db = AssetDatabase::Get();
  const std::string file = AssetDatabase::NormalPath(path);
  // The cache is asked before the file is read, so repeated loads return the same template.
  if (GameObject* cached = db.FindTemplate(file)) return cached;
  std::string error;
  const json* doc = db.ReadJson(file, error);
  if (!doc) {
    Log::Error(file + ": " + error);
    return nullptr;
  }
  if (!doc->is_object() || doc->contains("roots")) {
    Log::Error(file + ": not a prefab (an object with name, components, children)");
    return nullptr;
  }
  return BuildTemplateOf(*doc, file);
}

GameObject* ContentLoader::BuildTemplate(const json& doc, std::string_view path) {
  const std::string file = AssetDatabase::NormalPath(path);
  if (!doc.is_object() || doc.contains("roots")) {
    Log::Error(file + ": not a prefab (an object with name, components, children)");
    return nullptr;
  }
  return BuildTemplateOf(doc, file);
}

GameObject* ContentLoader::BuildTemplateOf(const json& doc, const std::string& file) {
  AssetDatabase& db = AssetDatabase::Get();
  // A file stays marked while it is being built, because its references may lead back here before
  // AddTemplate has made it findable. Each successful BeginBuilding needs its EndBuilding, or
  // later builds of that file would be refused.
  if (!db.BeginBuilding(file)) {
    Log::Error(file + ": refers to itself through references to prefab files; not built again");
    return nullptr;
  }
  ContentBuilder builder;
  GameObject* root = builder.BuildPrefab(doc, file, nullptr, Engine::Get().scenes().templates());
  db.EndBuilding(file);
  if (root) db.AddTemplate(file, root);
  return root;
}

Scene* ContentLoader::LoadScene(std::string_view path, bool intoCurrentScene) {
  AssetDatabase& db = AssetDatabase::Get();
  const std::string file = AssetDatabase::NormalPath(path);
  std::string error;
  const json* doc = db.ReadJson(file, error);
  if (!doc) {
    Log::Error(file + ": " + error);
    return nullptr;
  }
  if (!doc->is_object()) {
    Log::Error(file + ": not a scene ({\"scene\": name, \"roots\": [...]})");
    return nullptr;
  }
  // The file's stem is the fallback name: scenes/Main.json gives "Main" unless a string "scene"
  // member replaces it.
  std::string name = std::filesystem::path(file).stem().string();
  for (const auto& [key, value] : doc->items()) {
    if (key == "scene" && value.is_string()) name = value.get<std::string>();
    else if (key == "scene") Log::Error(file + ": (file): scene: expected a scene name");
    else if (key != "roots") Log::Error(file + ": (file): " + key + ": unknown member of a scene file");
  }
  SceneManager& scenes = Engine::Get().scenes();
  Scene* scene = scenes.GetActiveScene();
  if (!intoCurrentScene || !scene) scene = scenes.CreateScene(name);
  // BuildScene puts its roots into the current scene, so the target must be made active first.
  scenes.SetActiveScene(scene);
  ContentBuilder builder;
  builder.BuildScene(*doc, file);
  return scene;
}

GameObject* ContentLoader::BuildPrefab(const json& doc, std::string_view file, Transform* parent) {
  ContentBuilder builder;
  return builder.BuildPrefab(doc, std::string(file), parent, nullptr);
}

}  // namespace engine
